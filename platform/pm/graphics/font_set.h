#pragma once
/// The fonts of a presentation space.

#include "platform/pm/graphics/faces.h"

#include <os2/codepages.h>
#include <os2/fonts.h>

#include <QFontMetricsF>
#include <QtMath>

#include <map>

namespace os2::pm {

/// A font at one size, for one code page. It has no kerning or ligatures, so the widths of a text's pieces add up.
class SizedFont {
public:
    SizedFont(const QFont& font, const CodePage& codePage);

    const QFont& font() const { return m_font; }
    LONG ascender() const { return qCeil(m_metrics.ascent()); }
    LONG descender() const { return qCeil(m_metrics.descent()); }
    FONTMETRICS metrics(const Face& face) const;

    QString shown(std::string_view text) const;
    qreal advance(char byte);
    LONG width(std::string_view text);
    /// Where CHS_UNDERSCORE or CHS_STRIKEOUT puts its line, from the start of the text's baseline.
    QRect lineOf(std::string_view text, ULONG option);

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    const CodePage& m_codePage;
    std::array<std::optional<qreal>, 256> m_advances;
};

class FontSet {
public:
    explicit FontSet(const QFont& defaultFont);

    bool create(LONG id, const Face& face);
    bool remove(LONG id);
    std::vector<LONG> ids() const;

    bool select(LONG id);
    void setPoints(qreal points) { m_points = points; }

    SizedFont& current();
    Face currentFace() const;

private:
    QFont m_defaultFont;
    const CodePage& m_codePage; ///< that of the thread's message queue
    std::map<LONG, Face> m_faces;
    LONG m_selected = LCID_DEFAULT;
    qreal m_points = DialogFontPoints;
    /// By id and points.
    std::map<std::pair<LONG, qreal>, SizedFont> m_sized;
};

} // namespace os2::pm
