// Draws the lines of a document.

#include "rtl/helpers/controls/txv_document.h"
#include "rtl/helpers/window/gpih.h"

namespace txv {
namespace {

constexpr LONG HighlightColor = 0xFF0000;

class PaintPass {
public:
    PaintPass(HPS hps, const PaintRequest& request) : m_hps(hps), m_request(request) {}

    /// Returns whether the line is among those asked for.
    bool draw(const Line& line)
    {
        // Positions grow upwards, so text that is scrolled down by 30 is drawn 30 higher: a bottom
        // of 100 becomes 130.
        const RECTL box = line.box.moved(-m_request.offset.x, m_request.offset.y);
        if (!isWanted(box))
            return false;
        for (const Entry& entry : line.entries) {
            const LONG x = entry.x - m_request.offset.x;
            if (entry.code == Code::Bullet)
                drawBullet(entry, x, box);
            else if (entry.isWord() && isNear(entry, x))
                drawWord(entry, {x, box.yBottom + line.descender});
        }
        return true;
    }

private:
    bool isWanted(const RECTL& box) const
    {
        const auto& area = m_request.area;
        if (!area)
            return true;
        // In an area from 0 to 800, a line from -5 to 10 is drawn when parts will do. Otherwise it
        // is refused, and paint's caller can start the next page with it.
        return m_request.partialLines ? box.yTop >= area->yBottom && box.yBottom <= area->yTop
                                      : box.yBottom >= area->yBottom && box.yTop <= area->yTop;
    }

    /// Spares most of a very long line. Slanted letters reach beyond their word's box.
    bool isNear(const Entry& word, LONG x) const
    {
        const auto& area = m_request.area;
        return !area || (x - word.height <= area->xRight && x + word.width + word.height >= area->xLeft);
    }

    LONG colorOf(const Entry& entry) const
    {
        const auto& highlighted = m_request.highlighted;
        // The span views the document's own entries, so an entry's address tells whether it lies
        // within. This needs entries to be passed by reference, not copied.
        const bool isHighlighted =
            !highlighted.empty() && &entry >= &highlighted.front() && &entry <= &highlighted.back();
        return isHighlighted ? HighlightColor : m_request.color;
    }

    void drawWord(const Entry& word, POINTL start)
    {
        m_fonts.select(word.fontId, word.points);
        GpiSetColor(m_hps, colorOf(word));
        gpihDrawLongText(m_hps, &start, nullptr, word.options | (word.link ? CHS_UNDERSCORE : 0),
                         static_cast<LONG>(word.text.size()), word.text.data());
    }

    /// A square stands right of x, a round bullet around it.
    void drawBullet(const Entry& bullet, LONG x, const RECTL& line) const
    {
        const char type = bullet.text.front();
        const bool round = type != SquareBullet;
        // For 12 points the side is 8, and a round bullet at x 100 reaches from 96 to 103.
        const LONG side = bullet.points * 2 / 3;
        if (side <= 0)
            return;
        const POINTL corner{round ? x - side / 2 : x, line.yBottom + (line.height() - side) / 2};
        GpiSetColor(m_hps, colorOf(bullet));
        GpiMove(m_hps, corner);
        // Corners rounded by the full side make the box a circle, and the -1 is there because
        // GpiBox draws the far corner too.
        GpiBox(m_hps, type == CircleBullet ? DRO_OUTLINE : DRO_FILL, {corner.x + side - 1, corner.y + side - 1},
               round ? side : 0);
    }

    const HPS m_hps;
    const PaintRequest& m_request;
    // Kept for the whole pass, so neighbouring words in one font do not select it again.
    FontSelector m_fonts{m_hps};
};

} // namespace

// Skips the lines before the first wanted one and stops at the first unwanted one after it, whose
// index it returns. Nothing comes back when the lines run out first.
std::optional<std::size_t> Document::paint(const PaintRequest& request) const
{
    PaintPass pass(m_hps, request);
    bool begun = false;
    for (std::size_t index = request.firstLine; index < m_lines.size(); ++index) {
        if (pass.draw(m_lines[index]))
            begun = true;
        else if (begun)
            return index;
    }
    return std::nullopt;
}

} // namespace txv
