/*
 * Builds, byte by byte, the executables and symbol files that the debug information tests write to
 * disk. One function lays subsections out behind a header and a directory, and two callers fill it
 * with 32-bit and 16-bit records. Offsets are computed while the strings grow, so the order of the
 * appends is part of the format. The names and addresses here reappear in the expected texts of
 * the tests and must change together with them.
 */
#pragma once
/// Small modules with debug information, and a symbol file.

#include "tests/support/bytes.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace fixture {

/// What a function writes to a stream.
inline std::string printed(const std::function<void(std::FILE*)>& print)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* const stream = open_memstream(&buffer, &size);
    print(stream);
    // The buffer and size of a memory stream are only settled once it is closed, so the text is
    // copied after this. The buffer then belongs to the caller and is freed by hand.
    std::fclose(stream);
    const std::string text(buffer, size);
    std::free(buffer);
    return text;
}

inline std::string moduleHeaders(const std::string& signature)
{
    // The number at offset 60 points to the second header at 64, right behind it. The whole is 128
    // bytes long, on which the damage tests count.
    return "MZ" + zeros(58) + u32(64) + signature + zeros(62);
}

struct Subsection {
    USHORT type;
    USHORT module;
    std::string content;
};

// Offsets are counted from the first "NB04". For one 32-bit subsection of 10 bytes, the content is
// at 8, the directory at 18, and the closing number is 38 + 8 = 46: the distance from the end of
// the file back to the start. The result must therefore stand last in a file.
inline std::string debugInfo(bool hll, const std::vector<Subsection>& subsections)
{
    const auto size = hll ? u32 : u16;
    std::string body;
    std::string directory = (hll ? zeros(4) : "") + size(subsections.size());
    for (const auto& [type, module, content] : subsections) {
        // Written before the body grows, so that the offset is that of this content and not of the
        // next.
        directory += u16(type) + u16(module) + u32(8 + body.size()) + size(content.size());
        body += content;
    }
    const std::string info = "NB04" + u32(8 + body.size()) + body + directory;
    return info + "NB04" + u32(info.size() + 8);
}

/// Segment 1 has "first" at 0x100, "work" at 0x140 (with variables), and in a second module "later" at 0x800.
inline std::string hllInfo()
{
    const auto module = [](ULONG start, const std::string& name) {
        return u16(1) + u32(start) + zeros(14) + counted(name);
    };
    const auto symbol = [](ULONG offset, USHORT segment, const std::string& name) {
        return u32(offset) + u16(segment) + u16(0) + counted(name);
    };
    // The leading length leaves itself out: five fixed bytes, the count of the name and the name.
    // Types are numbered by position from 512, so variables of type 513 to 515 refer to the three
    // 'z' records.
    const auto type = [](char kind, USHORT target, const std::string& name) {
        return u16(6 + name.size()) + kind + zeros(1) + u16(target) + zeros(1) + counted(name);
    };
    const auto procedure = [](ULONG offset, const std::string& name) {
        return u8(0x80) + counted(u8(0x01) + u32(offset) + zeros(15) + counted(name));
    };
    const auto variable = [](LONG offset, USHORT code, const std::string& name) {
        return counted(u8(0x04) + u32(offset) + u16(code) + counted(name));
    };
    const auto table = [](BYTE kind, USHORT count, ULONG size) {
        return u16(0) + u8(kind) + zeros(1) + u16(count) + zeros(2) + u32(size);
    };
    // Offsets count from the start of the module: 0x44 in the module at 0x100 is address 0x144.
    // File numbers start at 1.
    const auto line = [](USHORT number, USHORT file, ULONG offset) { return u16(number) + u16(file) + u32(offset); };

    // The symbols are out of order, a table of another kind comes before the line numbers, and
    // some types have targets that do not exist. Variables belong to the procedure before them, so
    // "notMine" must not show up under "work". "last" is a procedure without a public symbol.
    return debugInfo(true, {{0x101, 1, module(0x100, "main.obj")},
                            {0x102, 1, symbol(0x140, 1, "work") + symbol(0x100, 1, "first") + symbol(0x148, 2, "data")},
                            {0x103, 1,
                             type(']', 134, "ULONG") + type('z', 130, "") + type('z', 512, "") + type('z', 999, "") +
                                 type(']', 999, "REC")},
                            {0x104, 1,
                             counted(u8(0x11) + u16(1)) + procedure(0x100, "first") + variable(0, 130, "notMine") +
                                 procedure(0x140, "work") + variable(-4, 130, "count") + variable(-8, 512, "flags") +
                                 variable(0, 513, "p1") + variable(0, 514, "p2") + variable(0, 515, "p3") +
                                 variable(0, 516, "record") + variable(0, 195, "odd") + variable(0, 700, "lost") +
                                 procedure(0x200, "last") + variable(0, 130, "neither")},
                            {0x10B, 1,
                             table(3, 0, 3) + "abc" + table(0, 3, 0) + line(10, 1, 0) + line(42, 2, 0x44) +
                                 line(50, 1, 0x60) + zeros(8) + u32(2) + counted("a.c") + counted("long_file_name.c")},
                            {0x101, 2, module(0x800, "other.obj")},
                            {0x102, 2, symbol(0x800, 1, "later")},
                            {0x10B, 2, table(0, 1, 0) + line(7, 1, 0) + zeros(8) + u32(1) + counted("b.c")}});
}

inline std::string codeViewInfo()
{
    return debugInfo(false, {{0x101, 1, u16(1) + zeros(10) + counted("old.obj")},
                             {0x102, 1, u16(0x20) + u16(1) + u16(1) + counted("Start")},
                             {0x109, 1, counted("old.c") + u16(1) + u16(2) + u16(3) + u16(0x20) + u16(9) + u16(0x40)}});
}

/// Object 0 has 16-bit symbols and object 1 has 32-bit ones, "low" at 0x10 and "high" at 0x30 in both.
inline std::string symbolFile(USHORT secondSegmentAt = 6)
{
    const auto segment = [](USHORT next, bool wide) {
        const auto value = wide ? u32 : u16;
        const std::string low = value(0x10) + counted("low");
        // The record's head takes 22 bytes and the two symbol offsets 4 more, so "low" begins at
        // 26 and "high" right after it.
        std::string record = u16(next) + u16(2) + u16(22) + zeros(8) + u8(wide) + zeros(7) + u16(26) +
                             u16(26 + low.size()) + low + value(0x30) + counted("high");
        record.resize(64);
        return record;
    };
    return zeros(10) + u16(2) + u16(2) + zeros(18) + segment(secondSegmentAt, false) + segment(0, true);
}

} // namespace fixture
