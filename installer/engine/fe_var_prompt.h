#pragma once

#include "installer/base/bs_string.h"

/// How to ask for a variable that has no value: a VARPROMPT tag.
struct FEVarPrompt {
    enum Type : ULONG { Num = 1, Alpha, Path, Fail };

    /// A Num is digits only, from the minimum to the maximum.
    bool isValid(PCSZ value) const;

    BSString name;
    BSString description{};
    Type type = Alpha;
    ULONG minimum = 0;
    ULONG maximum = 0;
};
