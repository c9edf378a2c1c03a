#pragma once
/// The text view's formatting engine. It measures a text's words once, arranges them in lines for each width, and
/// paints those. Coordinates are the window's when it is not scrolled, so they turn negative further down the text.

#include "rtl/helpers/controls/txv.h"
#include "rtl/helpers/controls/txv_escapes.h"
#include "rtl/helpers/controls/txv_fonts.h"

#include <span>
#include <vector>

namespace txv {

/// A word with the blanks around it, or an escape that bears on the layout.
struct Entry {
    enum class End : BYTE { None, Paragraph, Line };

    bool isWord() const { return code == Code::None; }
    /// Whether it has a place in its line.
    bool isPlaced() const { return isWord() || code == Code::Anchor || code == Code::Bullet; }

    /// Of an escape, the argument.
    std::string_view text;
    Code code = Code::None;
    End end = End::None;
    /// 0 outside links.
    USHORT link = 0;
    LONG fontId = LCID_DEFAULT;
    LONG points = 0;
    /// CHS_UNDERSCORE and CHS_STRIKEOUT.
    ULONG options = 0;
    LONG width = 0;
    LONG height = 0;
    LONG descender = 0;
    LONG x = 0;
};

struct Line {
    RECTL box;
    /// The height of the baseline above the bottom of the box.
    LONG descender;
    std::span<const Entry> entries;
};

struct PaintRequest {
    /// In the coordinates of the presentation space; without it every line is drawn.
    std::optional<RECTL> area;
    /// How far the text is scrolled to the right and down.
    POINTL offset{};
    std::size_t firstLine = 0;
    /// Also draws the lines that stick out of the area.
    bool partialLines = true;
    LONG color = CLR_BLACK;
    /// These entries are drawn in red.
    std::span<const Entry> highlighted;
};

class Document {
public:
    /// The space must last as long as the document is used.
    explicit Document(HPS hps);
    Document(const Document&) = delete;

    /// Leaves the document empty until it is measured.
    void setText(std::string text);
    const std::string& text() const { return m_text; }
    /// Takes a name such as "9.WarpSans" for the proportional font, and ignores anything else.
    void setFont(const std::string& name);
    const std::string& font() const { return m_font; }

    TXVFORMAT format{};

    /// Is due after a change of the text or the font, and must be followed by layOut().
    void measure();
    /// Starts at the top left corner of the rectangle, and wraps at its right edge.
    void layOut(const RECTL& area);

    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<Line>& lines() const { return m_lines; }
    /// The rightmost edge of any line.
    LONG width() const { return m_width; }
    LONG height() const { return m_height; }

    /// Returns the index of the first line below those that it drew, if there is one.
    std::optional<std::size_t> paint(const PaintRequest& request) const;

    /// The part of the link at this point that lies in one line; empty when there is no link.
    std::span<const Entry> linkAt(POINTL point) const;
    /// The line of the last word before the anchor, or null. The name's case does not matter.
    const Line* lineOfAnchor(std::string_view name) const;

private:
    const HPS m_hps;
    std::string m_text;
    std::string m_font;
    FontFamily m_proportional;
    FontFamily m_fixed;
    std::vector<Entry> m_entries;
    std::vector<Line> m_lines;
    LONG m_width = 0;
    LONG m_height = 0;
};

} // namespace txv
