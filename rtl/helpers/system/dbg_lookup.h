#pragma once
/// What a lookup leaves behind for the variable list.

#include <os2/types.h>

#include <optional>
#include <string>
#include <vector>

namespace dbg {

struct Variable {
    std::string name;
    LONG frameOffset;
    USHORT type;
};

struct Type {
    USHORT index;
    /// What it stands for or points to.
    USHORT target;
    std::string name;
};

struct Lookup {
    std::optional<ULONG> publicOffset;
    std::optional<ULONG> procedureOffset;
    std::string procedureName;
    std::vector<Variable> variables;
    std::vector<Type> userTypes;
    std::vector<Type> pointerTypes;
};

/// The calling thread's last lookup.
Lookup& lastLookup();

} // namespace dbg
