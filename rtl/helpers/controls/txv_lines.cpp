// Arranges measured entries in lines.

#include "rtl/helpers/controls/txv_document.h"

namespace txv {
namespace {

/// A text can ask for any amount of room. Positions stop where it is still safe to add two of them.
LONG bounded(std::int64_t position)
{
    constexpr std::int64_t Farthest = 1 << 29;
    return static_cast<LONG>(std::clamp(position, -Farthest, Farthest));
}

class LinePass {
public:
    /// Margins count in `points`, whatever the size of the words, so that a heading does not shift its list.
    LinePass(const TXVFORMAT& format, LONG points, const RECTL& area)
        : m_defaults(format), m_points(points), m_area(area)
    {}

    /// Makes a line of as many of the entries as belong into it: one at least.
    Line takeLine(std::span<Entry> entries)
    {
        m_x = bounded(std::int64_t{m_area.xLeft} + m_format.lLeftMargin + (m_gap ? m_format.lFirstLineOffset : 0));
        m_line = {.left = m_x, .right = m_x};

        std::size_t count = 0;
        auto end = Entry::End::None;
        while (count < entries.size() && end == Entry::End::None && fits(entries[count])) {
            add(entries[count]);
            end = entries[count++].end;
        }

        const LONG top = bounded(std::int64_t{m_y} - m_gap);
        const LONG bottom = bounded(top - m_line.height);
        const bool endsParagraph = end == Entry::End::Paragraph;
        m_gap = endsParagraph ? m_format.lSpaceBefore : 0;
        m_y = bounded(std::int64_t{bottom} - (endsParagraph ? m_format.lSpaceAfter : 0));
        return {{m_line.left, bottom, m_line.right, top}, m_line.descender, entries.first(count)};
    }

    LONG height() const { return std::max(m_area.yTop - m_y, 0); }

private:
    bool fits(const Entry& entry) const
    {
        return !entry.isWord() || !m_format.fWordWrap || m_line.empty || m_x + entry.width <= m_area.xRight;
    }

    void add(Entry& entry)
    {
        if (!entry.isPlaced())
            return apply({entry.code, entry.text});
        entry.x = m_x;
        m_x = bounded(m_x + entry.width);
        m_line.empty = false;
        // Going to the left margin can lead back over words that are there already.
        m_line.right = std::max(m_line.right, m_x);
        m_line.height = std::max(m_line.height, entry.height);
        m_line.descender = std::max(m_line.descender, entry.descender);
    }

    void apply(const Escape& escape)
    {
        const auto spaceOr = [&](LONG usual) { return escape.argument == NoValue ? usual : escape.number(); };
        switch (escape.code) {
        case Code::LeftMargin: m_format.lLeftMargin = escape.number() * m_points; break;
        case Code::FirstLineOffset: m_format.lFirstLineOffset = escape.number() * m_points; break;
        case Code::ToLeftMargin: m_x = bounded(m_format.lLeftMargin); break;
        case Code::SpaceBefore: m_format.lSpaceBefore = spaceOr(m_defaults.lSpaceBefore); break;
        case Code::SpaceAfter: m_format.lSpaceAfter = spaceOr(m_defaults.lSpaceAfter); break;
        case Code::WordWrap: m_format.fWordWrap = escape.argument != NoWrap; break;
        default: break;
        }
    }

    struct OpenLine {
        LONG left = 0;
        LONG right = 0;
        LONG height = 0;
        LONG descender = 0;
        bool empty = true;
    };

    const TXVFORMAT m_defaults;
    const LONG m_points;
    const RECTL m_area;

    TXVFORMAT m_format = m_defaults;
    OpenLine m_line;
    LONG m_x = 0;
    LONG m_y = m_area.yTop;
    /// The space above the next line. Only a line that has some counts as the first of a paragraph.
    LONG m_gap = m_defaults.lSpaceBefore;
};

} // namespace

void Document::layOut(const RECTL& area)
{
    m_lines.clear();
    m_width = 0;
    LinePass pass(format, m_proportional.points(), area);
    for (std::span<Entry> rest = m_entries; !rest.empty();) {
        const Line& line = m_lines.emplace_back(pass.takeLine(rest));
        m_width = std::max(m_width, line.box.xRight);
        rest = rest.subspan(line.entries.size());
    }
    m_height = pass.height();
}

} // namespace txv
