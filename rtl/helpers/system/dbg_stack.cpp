// The call stack and the variables in its frames.

#include "rtl/helpers/system/dbg.h"
#include "rtl/helpers/system/dbg_lookup.h"
#include "rtl/helpers/system/dbg_memory.h"

#include <os2/format.h>
#include <os2/memory.h>
#include <os2/modules.h>

#include <algorithm>

namespace {

constexpr USHORT FirstPrimitive = 128;
constexpr USHORT LastPrimitive = 218;
/// A primitive's number is a base type, plus this for a near pointer to it, or twice this for a far one.
constexpr USHORT BaseTypes = 32;
constexpr PCSZ PointerModes[] = {"", "near pointer to ", "far pointer to "};
constexpr char Underline = '\xC4';

using Formatted = std::optional<std::string>;

template <class T>
Formatted number(std::uintptr_t address)
{
    const auto value = dbg::peek<T>(address);
    return value ? Formatted(std::to_string(*value)) : std::nullopt;
}

Formatted hexAndDecimal(std::uintptr_t address)
{
    const auto value = dbg::peek<ULONG>(address);
    return value ? Formatted(os2::format("0x%X (%u)", *value, *value)) : std::nullopt;
}

template <class T>
Formatted boolean(std::uintptr_t address)
{
    const auto value = dbg::peek<T>(address);
    return value ? Formatted(*value ? "TRUE" : "FALSE") : std::nullopt;
}

Formatted character(std::uintptr_t address)
{
    const auto value = dbg::peek<char>(address);
    return value ? Formatted(std::string(1, *value)) : std::nullopt;
}

Formatted nothing(std::uintptr_t)
{
    return "void";
}

Formatted pointer(std::uintptr_t address)
{
    const auto value = dbg::peek<std::uintptr_t>(address);
    if (!value)
        return {};
    std::string text = os2::format("0x%08lX", *value);
    ULONG attributes = 0;
    if (DosQueryMem(*value, &attributes) != NO_ERROR || (attributes & PAG_FREE))
        return text + " unallocated memory";
    constexpr std::pair<ULONG, PCSZ> Lacks[] = {
        {PAG_COMMIT, " uncommitted"}, {PAG_WRITE, " unwritable"}, {PAG_READ, " unreadable"}};
    for (const auto& [attribute, word] : Lacks)
        if (!(attributes & attribute))
            text += word;
    return text;
}

struct BaseType {
    BYTE number;
    PCSZ name;
    /// Null when its values are not shown.
    Formatted (*format)(std::uintptr_t address);
};

constexpr BaseType Bases[] = {
    {0, "8 bit signed", number<std::int8_t>},
    {1, "16 bit signed", number<SHORT>},
    {2, "32 bit signed", number<LONG>},
    {4, "8 bit unsigned", number<BYTE>},
    {5, "16 bit unsigned", number<USHORT>},
    {6, "32 bit unsigned", hexAndDecimal},
    {8, "32 bit real", number<float>},
    {9, "64 bit real", number<double>},
    {10, "80 bit real", number<long double>},
    {12, "64 bit complex"},
    {13, "128 bit complex"},
    {14, "160 bit complex"},
    {16, "8 bit boolean", boolean<BYTE>},
    {17, "16 bit boolean", boolean<USHORT>},
    {18, "32 bit boolean", boolean<ULONG>},
    {20, "8 bit character", character},
    {21, "16 bit characters", number<SHORT>},
    {22, "32 bit characters", number<LONG>},
    {23, "void", nothing},
    {24, "15 bit unsigned"},
    {25, "24 bit unsigned"},
    {26, "31 bit unsigned"},
};

template <class Range, class Key, class Member>
auto* findBy(const Range& range, Key key, Member member)
{
    const auto entry = std::ranges::find(range, key, member);
    return entry == std::end(range) ? nullptr : &*entry;
}

bool isPrimitive(USHORT type)
{
    return type >= FirstPrimitive && type <= LastPrimitive;
}

std::string primitiveName(USHORT type)
{
    const BaseType* const base = findBy(Bases, type % BaseTypes, &BaseType::number);
    return PointerModes[(type - FirstPrimitive) / BaseTypes] +
           (base ? base->name : os2::format("Unknown (0x%02X)", type));
}

std::string valueOf(const dbg::Variable& variable, const void* frame, int type)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(frame) + variable.frameOffset;
    return dbgFormatValue(reinterpret_cast<const void*>(address), static_cast<BYTE>(type));
}

void printVariable(std::FILE* log, const dbg::Variable& variable, const std::string& type, const std::string& value,
                   PCSZ kind)
{
    std::fprintf(log, "     %- 6d %-20.20s %-33.33s %s (%s)\n", variable.frameOffset, variable.name.c_str(),
                 type.c_str(), value.c_str(), kind);
}

void printUnderline(std::FILE* log, PCSZ indent, std::initializer_list<std::size_t> widths)
{
    std::string line = indent;
    for (const std::size_t width : widths)
        line += std::string(width, Underline) + ' ';
    line.back() = '\n';
    std::fputs(line.c_str(), log);
}

/// The type of a variable of the last lookup, if it is in this list.
const dbg::Type* typeOf(USHORT variable, const std::vector<dbg::Type>& types)
{
    const auto& variables = dbg::lastLookup().variables;
    return variable < variables.size() ? findBy(types, variables[variable].type, &dbg::Type::index) : nullptr;
}

/// Says what is wrong with a frame pointer that cannot be followed.
std::optional<dbg::StackFrame> readFrame(std::FILE* log, std::uintptr_t frame)
{
    ULONG attributes = 0;
    const auto words = dbg::peek<dbg::StackFrame>(frame);
    if (const APIRET rc = DosQueryMem(frame, &attributes))
        std::fprintf(log, "Invalid EBP %8.8lX (DosQueryMem returned %u)\n", frame, rc);
    else if (!(attributes & PAG_COMMIT))
        std::fprintf(log, "Invalid EBP %8.8lX (not committed)\n", frame);
    else if (!words)
        std::fprintf(log, "Invalid EBP %8.8lX (mem block size < 10)\n", frame);
    return words;
}

/// Prints an address in a procedure and the variables in that procedure's frame. False when it is no address.
bool printCall(std::FILE* log, std::uintptr_t address, std::uintptr_t frame)
{
    std::fprintf(log, ":%8.8lX  ", address);
    dbg::clickForFrame();
    if (ULONG attributes = 0; DosQueryMem(address, &attributes) != NO_ERROR || !(attributes & PAG_COMMIT)) {
        std::fprintf(log, "Invalid RetAddr: %8.8lX\n", address);
        return false;
    }

    MODULEADDRESS place;
    if (const APIRET rc = DosQueryModFromEIP(address, &place)) {
        std::fprintf(log, "DosQueryModFromEIP failed, returned %u\n", rc);
        return true;
    }
    std::fprintf(log, "%-8s %04X  ", place.name.c_str(), place.object + 1);
    if (std::string path; DosQueryModuleName(place.module, &path) == NO_ERROR) {
        dbgPrintSymbolInfo(log, path.c_str(), place.object, place.offset);
        dbgPrintAutoVars(log, reinterpret_cast<const void*>(frame));
    }
    return true;
}

void printCallers(std::FILE* log, std::uintptr_t frame)
{
    for (int count = 0; count < dbg::MaxFrames; ++count) {
        const auto words = readFrame(log, frame);
        if (!words)
            return;
        std::fprintf(log, " %8.8lX  ", frame);
        if (!printCall(log, words->returnAddress, words->next))
            return;
        if (words->next <= frame) {
            std::fputs("... lost stack chain - new EBP below previous\n", log);
            return;
        }
        frame = words->next;
        if (!dbg::peek<ULONG>(frame)) {
            std::fprintf(log, "... lost stack chain - invalid EBP: %8.8lX\n", frame);
            return;
        }
    }
}

} // namespace

std::string dbgFormatValue(const void* address, BYTE type)
{
    const auto place = reinterpret_cast<std::uintptr_t>(address);
    ULONG attributes = 0;
    if (DosQueryMem(place, &attributes) != NO_ERROR)
        return os2::format("type %d, DosQueryMem failed", type);

    const BaseType* const base = findBy(Bases, type, &BaseType::number);
    const auto format = type >= DBGTYPE_POINTER ? pointer : base ? base->format : nullptr;
    Formatted text;
    if (attributes & PAG_READ)
        text = format ? format(place) : os2::format("Unknown type %d", type);
    return text ? *text : os2::format("type %d, read-access to value denied", type);
}

BOOL dbgPrintUserVar(std::FILE* log, const void* frame, USHORT variable)
{
    const dbg::Lookup& lookup = dbg::lastLookup();
    const dbg::Type* const type = typeOf(variable, lookup.userTypes);
    if (!type)
        return FALSE;
    const dbg::Variable& shown = lookup.variables[variable];
    printVariable(log, shown, type->name,
                  isPrimitive(type->target) ? valueOf(shown, frame, type->target - FirstPrimitive) : "complex", "user");
    return TRUE;
}

BOOL dbgPrintPointerVar(std::FILE* log, const void* frame, USHORT variable)
{
    const dbg::Lookup& lookup = dbg::lastLookup();
    const dbg::Type* const type = typeOf(variable, lookup.pointerTypes);
    if (!type)
        return FALSE;
    const dbg::Variable& shown = lookup.variables[variable];
    const std::string value = valueOf(shown, frame, DBGTYPE_POINTER);
    if (isPrimitive(type->target))
        printVariable(log, shown, primitiveName(type->target) + " *", value, "ptr1");
    else if (const dbg::Type* const target = findBy(lookup.userTypes, type->target, &dbg::Type::index))
        printVariable(log, shown, target->name + " *", value, "ptr2");
    else
        printVariable(log, shown, os2::format("Pointer to type 0x%X", type->target), value, "ptr3");
    return TRUE;
}

void dbgPrintAutoVars(std::FILE* log, const void* frame)
{
    const dbg::Lookup& lookup = dbg::lastLookup();
    if (lookup.variables.empty() || lookup.publicOffset != lookup.procedureOffset)
        return;

    std::fprintf(log, "     List of auto variables at EBP %08lX in %s:\n", reinterpret_cast<std::uintptr_t>(frame),
                 lookup.procedureName.c_str());
    std::fputs("     Offset Name                 Type                              Value            \n", log);
    printUnderline(log, "     ", {6, 20, 33, 17});
    for (USHORT index = 0; index < lookup.variables.size(); ++index) {
        const dbg::Variable& variable = lookup.variables[index];
        if (isPrimitive(variable.type))
            printVariable(log, variable, primitiveName(variable.type),
                          valueOf(variable, frame, variable.type - FirstPrimitive), "simple");
        else if (!dbgPrintUserVar(log, frame, index) && !dbgPrintPointerVar(log, frame, index))
            std::fprintf(log, "     %- 6d %-20.20s 0x%X (unknown)\n", variable.frameOffset, variable.name.c_str(),
                         variable.type);
    }
    std::fputs("\n", log);
}

void dbgPrintStack(std::FILE* log, const void* frame, const void* trapAddress)
{
    std::fputs("\n\nCall stack:\n"
               "                                        Source    Line      Nearest\n"
               "   EBP      Address    Module  Obj#      File     Numbr  Public Symbol\n",
               log);
    printUnderline(log, " ", {9, 10, 8, 5, 12, 6, 13});

    const auto first = reinterpret_cast<std::uintptr_t>(frame);
    if (readFrame(log, first)) {
        std::fputs(" Trap  ->  ", log);
        if (printCall(log, reinterpret_cast<std::uintptr_t>(trapAddress), first))
            printCallers(log, first);
    }
    std::fputs("\n", log);
}
