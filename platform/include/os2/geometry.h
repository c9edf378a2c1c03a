#pragma once
/// Points and rectangles in pixels. The origin is bottom left; a rectangle excludes its right and top edges.

#include <os2/types.h>

#include <algorithm>

struct POINTL {
    LONG x;
    LONG y;

    bool operator==(const POINTL&) const = default;
};

struct SIZEL {
    LONG cx;
    LONG cy;

    bool operator==(const SIZEL&) const = default;
};

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;

    constexpr LONG width() const { return xRight - xLeft; }
    constexpr LONG height() const { return yTop - yBottom; }
    constexpr bool empty() const { return xRight <= xLeft || yTop <= yBottom; }
    constexpr bool contains(POINTL point) const
    {
        return point.x >= xLeft && point.x < xRight && point.y >= yBottom && point.y < yTop;
    }
    constexpr RECTL moved(LONG dx, LONG dy) const { return {xLeft + dx, yBottom + dy, xRight + dx, yTop + dy}; }
    /// Smaller by so much on each side.
    constexpr RECTL inset(LONG dx, LONG dy) const { return {xLeft + dx, yBottom + dy, xRight - dx, yTop - dy}; }

    /// All zero when the two do not meet.
    constexpr RECTL intersected(const RECTL& other) const
    {
        const RECTL common{std::max(xLeft, other.xLeft), std::max(yBottom, other.yBottom),
                           std::min(xRight, other.xRight), std::min(yTop, other.yTop)};
        return common.empty() ? RECTL{} : common;
    }

    constexpr RECTL united(const RECTL& other) const
    {
        if (empty() || other.empty())
            return empty() ? other : *this;
        return {std::min(xLeft, other.xLeft), std::min(yBottom, other.yBottom), std::max(xRight, other.xRight),
                std::max(yTop, other.yTop)};
    }

    bool operator==(const RECTL&) const = default;
};
