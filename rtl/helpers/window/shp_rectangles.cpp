/*
 * Covers the visible pixels of a bitmap with rectangles by reading it line by line from the
 * bottom. Each line is split into runs of visible pixels, and each run extends a rectangle or
 * starts one. Left and bottom edges are inclusive, right and top edges exclusive.
 */
#include "rtl/helpers/window/shp.h"

#include <new>

namespace {

constexpr std::size_t Batch = 1024;

bool addRuns(SHAPERECTS& rectangles, LONG y, const std::vector<LONG>& line, LONG transparent)
{
    const auto shows = [=](LONG color) { return color != transparent; };
    for (auto end = line.begin();;) {
        const auto start = std::find_if(end, line.end(), shows);
        if (start == line.end())
            return true;
        end = std::find(start, line.end(), transparent);
        if (!shpRectsAddRun(rectangles, y, LONG(start - line.begin()), LONG(end - line.begin())))
            return false;
    }
}

} // namespace

std::optional<SHAPERECTS> shpRectsCreate()
{
    SHAPERECTS rectangles;
    return shpRectsGrow(rectangles) ? std::optional(std::move(rectangles)) : std::nullopt;
}

BOOL shpRectsGrow(SHAPERECTS& rectangles)
try {
    rectangles.reserve(rectangles.capacity() + Batch);
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL shpRectsAddRun(SHAPERECTS& rectangles, LONG y, LONG left, LONG right)
{
    for (RECTL& below : rectangles)
        if (below.yTop == y && below.xLeft == left && below.xRight == right) {
            ++below.yTop;
            return TRUE;
        }
    // Growing ahead of need means that push_back never allocates, so running out of memory shows
    // up in shpRectsGrow, which catches it.
    if (rectangles.size() + 1 >= rectangles.capacity() && !shpRectsGrow(rectangles))
        return FALSE;
    rectangles.push_back({left, y, right, y + 1});
    return TRUE;
}

std::optional<SHAPERECTS> shpBitmapToRects(HPS hps, const BITMAPINFOHEADER& header)
{
    auto rectangles = shpRectsCreate();
    std::vector<LONG> line;
    if (!rectangles || !GpiQueryBitmapBits(hps, 0, &line))
        return std::nullopt;
    const LONG transparent = line.front();
    for (LONG y = 0; y < header.cy; ++y)
        if (!GpiQueryBitmapBits(hps, y, &line) || !addRuns(*rectangles, y, line, transparent))
            break;
    return rectangles;
}
