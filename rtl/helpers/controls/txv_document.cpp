#include "rtl/helpers/controls/txv_document.h"

#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/window/gpih.h"

namespace txv {
namespace {

constexpr PCSZ FixedFace = "System VIO";
constexpr ULONG FixedPoints = 6;

/// Edges included.
bool touches(const RECTL& box, POINTL point)
{
    return point.x >= box.xLeft && point.x <= box.xRight && point.y >= box.yBottom && point.y <= box.yTop;
}

/// The entries on either side of one that have its link number.
std::span<const Entry> linkAround(std::span<const Entry> line, std::span<const Entry>::iterator entry)
{
    const auto isOutside = [&](const Entry& other) { return other.link != entry->link; };
    return {std::find_if(std::reverse_iterator(entry), line.rend(), isOutside).base(),
            std::find_if(entry, line.end(), isOutside)};
}

} // namespace

Document::Document(HPS hps) : m_hps(hps)
{
    m_fixed.build(hps, FixedFace, FixedPoints);
}

void Document::setText(std::string text)
{
    m_lines.clear();
    m_entries.clear();
    m_text = std::move(text);
}

void Document::setFont(const std::string& name)
{
    ULONG points = 0;
    PCSZ face = nullptr;
    if (!gpihParseFontSpec(name.c_str(), &points, &face))
        return;
    m_proportional.build(m_hps, face, points);
    m_font = name;
}

std::span<const Entry> Document::linkAt(POINTL point) const
{
    const auto isHit = [&](const Entry& entry) {
        return entry.isPlaced() && point.x >= entry.x && point.x <= entry.x + entry.width;
    };
    for (const Line& line : m_lines) {
        if (!touches(line.box, point))
            continue;
        if (const auto hit = std::ranges::find_if(line.entries, isHit); hit != line.entries.end())
            return hit->link ? linkAround(line.entries, hit) : std::span<const Entry>();
    }
    return {};
}

const Line* Document::lineOfAnchor(std::string_view name) const
{
    const Line* lastWithWord = nullptr;
    for (const Line& line : m_lines)
        for (const Entry& entry : line.entries) {
            if (entry.isWord())
                lastWithWord = &line;
            else if (entry.code == Code::Anchor && ascii::equalIgnoringCase(entry.text, name))
                return lastWithWord;
        }
    return nullptr;
}

} // namespace txv
