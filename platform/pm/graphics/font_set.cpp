/*
 * Keeps the logical fonts of a presentation space and measures text with them. A FontSet maps ids
 * to faces, and current() makes a SizedFont for the selected id and size when it is first asked
 * for, then keeps it. SizedFont measures byte by byte and remembers each width, which works
 * because its font has no kerning or shaping. The code page is chosen once, when the set is made.
 */
#include "platform/pm/graphics/font_set.h"

#include "platform/pm/graphics/display.h"
#include "platform/pm/window.h"

#include <algorithm>

namespace os2::pm {
namespace {

/// The highest id of a logical font.
constexpr LONG LCID_LAST = 254;

QFont withoutShaping(QFont font)
{
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Programs place text at whole pixels, so columns only line up when a fixed character takes a whole number.
    if (font.styleHint() == QFont::Monospace) {
        // A blank 7.4 wide gets a spacing of -0.4, so each character takes 7.
        const qreal advance = QFontMetricsF(font).horizontalAdvance(u' ');
        font.setLetterSpacing(QFont::AbsoluteSpacing, qRound(advance) - advance);
    }
    return font;
}

} // namespace

SizedFont::SizedFont(const QFont& font, const CodePage& codePage)
    : m_font(withoutShaping(font)), m_metrics(m_font), m_codePage(codePage)
{}

FONTMETRICS SizedFont::metrics(const Face& face) const
{
    constexpr SHORT ItalicDegrees = 12;
    FONTMETRICS metrics{};
    // One byte less than the field, so the zero from the initialisation still ends the name.
    face.family->name.copy(metrics.szFamilyname, FACESIZE - 1);
    face.name().copy(metrics.szFacename, FACESIZE - 1);
    metrics.lMaxAscender = ascender();
    metrics.lMaxDescender = descender();
    metrics.lMaxBaselineExt = ascender() + descender();
    metrics.lExternalLeading = std::max(0, qRound(m_metrics.leading()));
    metrics.lAveCharWidth = qRound(m_metrics.averageCharWidth());
    metrics.sCharSlope = face.italic ? ItalicDegrees : 0;
    metrics.usWeightClass = face.bold ? FWEIGHT_BOLD : FWEIGHT_NORMAL;
    metrics.sXDeviceRes = metrics.sYDeviceRes = SHORT(display().pixelsPerInch);
    // In tenths of a point: 9 points give 90.
    metrics.sNominalPointSize = SHORT(qRound(m_font.pointSizeF() * 10));
    metrics.fsDefn = FM_DEFN_OUTLINE;
    // The face's place among all faces, counted from 1.
    metrics.lMatch = LONG(std::ranges::find(allFaces(), face) - allFaces().begin()) + 1;
    return metrics;
}

QString SizedFont::shown(std::string_view text) const
{
    QString shown = toQt(text, m_codePage);
    // Control characters become blanks, and as advance() uses this text too, measured and drawn
    // widths agree.
    for (QChar& character : shown)
        if (character.category() == QChar::Other_Control)
            character = QChar::Space;
    return shown;
}

qreal SizedFont::advance(char byte)
{
    // Made unsigned, since a char above 127 may be negative and would index before the array.
    auto& known = m_advances[UCHAR(byte)];
    if (!known)
        known = m_metrics.horizontalAdvance(shown({&byte, 1}));
    return *known;
}

LONG SizedFont::width(std::string_view text)
{
    // Leaves callers room to add positions to it.
    constexpr qreal Widest = 1 << 28;
    qreal sum = 0;
    for (const char byte : text)
        sum += advance(byte);
    // Rounded once, at the end: three characters of 6.4 make 19, where rounding each would make
    // 18.
    return qRound(std::min(sum, Widest));
}

QRect SizedFont::lineOf(std::string_view text, ULONG option)
{
    // Counts downwards from the baseline, so a strikeout is negative.
    const qreal y = option == CHS_UNDERSCORE ? m_metrics.underlinePos() : -m_metrics.strikeOutPos();
    const int thickness = std::max(1, qRound(m_metrics.lineWidth()));
    // Keeps the line inside the cell: with a descender of 4 and a thickness of 1 it starts at 3 at
    // most.
    return {0, std::min(qRound(y), descender() - thickness), width(text), thickness};
}

FontSet::FontSet(const QFont& defaultFont) : m_defaultFont(defaultFont), m_codePage(currentCodePage()) {}

bool FontSet::create(LONG id, const Face& face)
{
    // An id in use is refused and keeps its face; it must be removed first.
    return id > LCID_DEFAULT && id <= LCID_LAST && m_faces.emplace(id, face).second;
}

bool FontSet::remove(LONG id)
{
    // Drops the sized fonts too, or a new face under the same id would be drawn with the old one.
    // References from current() to them end here.
    std::erase_if(m_sized, [&](const auto& entry) { return entry.first.first == id; });
    return id != m_selected && m_faces.erase(id);
}

std::vector<LONG> FontSet::ids() const
{
    std::vector<LONG> ids;
    for (const auto& [id, face] : m_faces)
        ids.push_back(id);
    return ids;
}

bool FontSet::select(LONG id)
{
    if (id != LCID_DEFAULT && !m_faces.contains(id))
        return false;
    m_selected = id;
    return true;
}

SizedFont& FontSet::current()
{
    const std::pair key(m_selected, m_points);
    if (const auto found = m_sized.find(key); found != m_sized.end())
        return found->second;
    const QFont font = m_selected == LCID_DEFAULT ? m_defaultFont : currentFace().font(m_points);
    // A map leaves its entries in place, so earlier references stay good when others are added.
    return m_sized.try_emplace(key, font, m_codePage).first->second;
}

Face FontSet::currentFace() const
{
    if (m_selected != LCID_DEFAULT)
        return m_faces.at(m_selected);
    // The default font has no face of its own, so the first one of the same kind and style
    // describes it.
    const auto face = std::ranges::find_if(allFaces(), [&](const Face& candidate) {
        return candidate.family->kind == m_defaultFont.styleHint() && candidate.bold == m_defaultFont.bold() &&
               candidate.italic == m_defaultFont.italic();
    });
    return face == allFaces().end() ? allFaces().front() : *face;
}

} // namespace os2::pm
