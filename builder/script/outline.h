#pragma once

#include <os2/types.h>

#include <array>

/// An outline number such as 2.1.4. Unused levels are 0.
struct SCOutline {
    std::array<USHORT, 10> levels{};

    void setOutline(USHORT first) { levels = {first}; }
    void clearOutline() { levels = {}; }
    /// Does nothing when every level is used.
    void appendLevel(USHORT value);
    void dropLevel();
};

/// Adds to the last level that is used.
SCOutline addToLevel(SCOutline outline, SHORT delta);
/// -1, 0 or 1.
int compareOutlines(const SCOutline& a, const SCOutline& b);
