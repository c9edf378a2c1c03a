#include "builder/script/outline.h"

#include <algorithm>

namespace {

USHORT* lastUsedLevel(SCOutline& outline)
{
    USHORT* last = nullptr;
    for (auto& level : outline.levels)
        if (level != 0)
            last = &level;
    return last;
}

} // namespace

void SCOutline::appendLevel(USHORT value)
{
    if (const auto unused = std::ranges::find(levels, 0); unused != levels.end())
        *unused = value;
}

void SCOutline::dropLevel()
{
    if (auto* level = lastUsedLevel(*this))
        *level = 0;
}

SCOutline addToLevel(SCOutline outline, SHORT delta)
{
    if (auto* level = lastUsedLevel(outline))
        *level += delta;
    return outline;
}

int compareOutlines(const SCOutline& a, const SCOutline& b)
{
    return (a.levels > b.levels) - (a.levels < b.levels);
}
