// The debug information at the end of a module: HLL in LX modules, 16-bit CodeView in NE modules.

#include "rtl/helpers/system/dbg.h"
#include "rtl/helpers/system/dbg_lookup.h"

#include <os2/bytes.h>
#include <os2/errors.h>
#include <os2/format.h>

using os2::ByteReader;

namespace {

constexpr std::size_t TrailerSize = 8;
constexpr std::size_t SignatureSize = 4;

constexpr USHORT ModuleSubsection = 0x101;
constexpr USHORT PublicsSubsection = 0x102;
constexpr USHORT TypesSubsection = 0x103;
constexpr USHORT SymbolsSubsection = 0x104;
constexpr USHORT Lines16Subsection = 0x105;
constexpr USHORT SegmentLines16Subsection = 0x109;
constexpr USHORT LinesSubsection = 0x10B;

constexpr std::size_t ModuleNameAt = 20;
constexpr USHORT AbsoluteSymbol = 1;

constexpr BYTE SourceLineTable = 0;
constexpr BYTE PathTable = 3;
constexpr BYTE FirstUnsizedTable = 4;
/// By the type of the table.
constexpr std::size_t LineEntrySizes[] = {8, 12, 16, 12, 8};
constexpr std::size_t FileCountAt = 8;

constexpr BYTE LongSymbolRecord = 0x80;
constexpr BYTE ProcedureSymbol = 0x01;
constexpr BYTE AutomaticSymbol = 0x04;
constexpr BYTE SegmentSymbol = 0x11;
constexpr BYTE CppProcedureSymbol = 0x1D;
constexpr std::size_t ProcedureNameAt = 19;

constexpr char UserType = ']';
constexpr char PointerType = 'z';
constexpr USHORT FirstTypeIndex = 512;

constexpr std::size_t MaxTypes = 300;
constexpr std::size_t MaxTypeName = 31;
constexpr std::size_t MaxVariables = 1000;
constexpr std::size_t MaxVariableName = 128;

enum class Format { Hll, CodeView16 };

std::string countedText(ByteReader& reader)
{
    return std::string(reader.bytes(reader.read<BYTE>()));
}

/// The text, with its length in front, that a record ends with.
std::string finalText(std::string_view record)
{
    for (std::size_t length = 0; length < record.size(); ++length)
        if (static_cast<BYTE>(record[record.size() - length - 1]) == length)
            return std::string(record.substr(record.size() - length));
    return {};
}

/// Looks for one address in the subsections, which it is given in the order of the directory. Each of its readers
/// returns false for a damaged subsection.
class Search {
public:
    Search(std::FILE* log, DBGRESULT& result, Format format, ULONG segment, ULONG offset)
        : m_log(log), m_result(result), m_hll(format == Format::Hll), m_segment(segment), m_offset(offset)
    {}

    bool take(USHORT type, USHORT moduleIndex, std::string_view content)
    {
        if (type == ModuleSubsection)
            return readModule(moduleIndex, content);
        if (m_module.index != moduleIndex)
            return true;

        const ByteReader data(content);
        const bool inSegment = m_module.segment == m_segment;
        switch (type) {
        case PublicsSubsection: return readPublics(data);
        case TypesSubsection: return !m_hll || !m_module.bestPublic || readTypes(data);
        case SymbolsSubsection: return !m_hll || !inSegment || readSymbols(data);
        case LinesSubsection: return !m_hll || !inSegment || readLines(data);
        case Lines16Subsection:
        case SegmentLines16Subsection: return m_hll || !inSegment || readLines16(data, type);
        }
        return true;
    }

private:
    struct Module {
        std::optional<USHORT> index;
        std::string name;
        USHORT segment = 0;
        ULONG start = 0;
        std::optional<ULONG> bestPublic;
        std::optional<ULONG> bestLine;
        USHORT symbolSegment = 0;
    };

    /// Takes an offset as the best so far if it is at least as near below the address.
    bool improves(std::optional<ULONG>& best, std::uint64_t offset) const
    {
        if (offset > m_offset || offset < best.value_or(0))
            return false;
        best = static_cast<ULONG>(offset);
        return true;
    }

    bool readModule(USHORT index, std::string_view content)
    {
        ByteReader data(content);
        m_module = {.index = index, .segment = data.read<USHORT>()};
        if (m_hll) {
            m_module.start = data.read<ULONG>();
            m_module.name = countedText(data.seek(ModuleNameAt));
        } else {
            m_module.name = finalText(content);
        }
        return data.ok();
    }

    bool readPublics(ByteReader data)
    {
        while (data.remaining() > 0) {
            const ULONG offset = m_hll ? data.read<ULONG>() : data.read<USHORT>();
            const auto segment = data.read<USHORT>();
            const PCSZ kind = data.read<USHORT>() == AbsoluteSymbol ? " Abs" : " ";
            const std::string name = countedText(data);
            if (segment != m_segment || !improves(m_module.bestPublic, offset))
                continue;
            m_lookup.publicOffset = offset;
            m_result.symbol = os2::format(m_hll ? "%s %s (%s, seg %04X : ofs %08X\n" : "%s %s (%s) %04X:%04X\n", kind,
                                          name.c_str(), m_module.name.c_str(), segment, offset);
        }
        return data.ok();
    }

    bool readTypes(ByteReader data)
    {
        m_lookup.userTypes.clear();
        m_lookup.pointerTypes.clear();
        for (USHORT index = FirstTypeIndex; data.remaining() > 0; ++index) {
            ByteReader record(data.bytes(data.read<USHORT>()));
            const auto kind = record.read<char>();
            if (kind != UserType && kind != PointerType)
                continue;
            const auto target = record.skip(1).read<USHORT>();
            const std::string_view name = record.bytes(record.skip(2).remaining());
            if (!record.ok())
                return false;
            if (auto& types = kind == UserType ? m_lookup.userTypes : m_lookup.pointerTypes; types.size() < MaxTypes)
                types.push_back({index, target, std::string(name.substr(0, MaxTypeName))});
        }
        return data.ok();
    }

    bool readSymbols(ByteReader data)
    {
        bool inBestProcedure = false;
        while (data.remaining() > 0) {
            std::size_t length = data.read<BYTE>();
            if (length & LongSymbolRecord)
                length = (length & ~LongSymbolRecord) << 8 | data.read<BYTE>();
            if (length > 0 && !readSymbol(ByteReader(data.bytes(length)), inBestProcedure))
                return false;
        }
        return data.ok();
    }

    bool readSymbol(ByteReader record, bool& inBestProcedure)
    {
        switch (record.read<BYTE>()) {
        case SegmentSymbol: m_module.symbolSegment = record.read<USHORT>(); break;
        case ProcedureSymbol:
        case CppProcedureSymbol:
            inBestProcedure =
                m_module.symbolSegment == m_segment && improves(m_lookup.procedureOffset, record.read<ULONG>());
            if (inBestProcedure) {
                m_lookup.procedureName = countedText(record.seek(1 + ProcedureNameAt));
                m_lookup.variables.clear();
            }
            break;
        case AutomaticSymbol:
            if (inBestProcedure && m_lookup.variables.size() < MaxVariables) {
                const auto frameOffset = record.read<LONG>();
                const auto type = record.read<USHORT>();
                m_lookup.variables.push_back({countedText(record).substr(0, MaxVariableName), frameOffset, type});
            }
            break;
        }
        return record.ok();
    }

    bool readLines(ByteReader data)
    {
        for (;;) {
            if (data.read<USHORT>() != 0) {
                std::fputs("Missing Line table information\n", m_log);
                return true;
            }
            const auto type = data.read<BYTE>();
            const auto count = data.skip(1).read<USHORT>();
            data.skip(sizeof(USHORT));
            const ULONG tableSize = type < FirstUnsizedTable ? data.read<ULONG>() : 0;
            if (type >= std::size(LineEntrySizes))
                return false;
            if (type == SourceLineTable)
                return readSourceLines(data, count);
            if (type != PathTable)
                return data.skip(count * LineEntrySizes[type]).ok();
            data.skip(tableSize);
        }
    }

    bool readSourceLines(ByteReader data, USHORT count)
    {
        std::optional<USHORT> bestFile;
        for (USHORT i = 0; i < count && data.ok(); ++i) {
            const auto line = data.read<USHORT>();
            const auto file = data.read<USHORT>();
            const std::uint64_t offset = data.read<ULONG>();
            if (line != 0 && improves(m_module.bestLine, offset + m_module.start)) {
                m_result.line = os2::format("%6u", line);
                bestFile = file;
            }
        }
        if (!bestFile)
            return data.ok();

        m_result.file = DBGRESULT().file;
        const auto fileCount = data.skip(FileCountAt).read<ULONG>();
        for (ULONG file = 1; file <= fileCount && file <= *bestFile; ++file)
            if (const std::string name = countedText(data); file == *bestFile)
                m_result.file = os2::format("%11.11s ", name.c_str());
        return data.ok();
    }

    bool readLines16(ByteReader data, USHORT type)
    {
        const std::string file = countedText(data);
        if (type == SegmentLines16Subsection)
            data.skip(sizeof(USHORT));
        for (auto count = data.read<USHORT>(); count > 0 && data.ok(); --count) {
            const auto line = data.read<USHORT>();
            if (improves(m_module.bestLine, data.read<USHORT>())) {
                m_result.file = os2::format("%12.12s ", file.c_str());
                m_result.line = os2::format("%6u", line);
            }
        }
        return data.ok();
    }

    std::FILE* m_log;
    DBGRESULT& m_result;
    dbg::Lookup& m_lookup = dbg::lastLookup();
    const bool m_hll;
    const ULONG m_segment;
    const ULONG m_offset;
    Module m_module;
};

/// The two formats differ in the width of the directory's count and of a subsection's size.
template <Format format, class Size>
int readInfo(std::FILE* log, DBGRESULT& result, std::string_view content, ULONG segment, ULONG offset, PCSZ fileName)
{
    const auto fail = [&](int code, PCSZ what) {
        std::fprintf(log, "Error %u %s %s\n", ERROR_HANDLE_EOF, what, fileName);
        dbg::lastLookup() = {};
        return code;
    };
    result = {};
    dbg::lastLookup() = {};

    if (content.size() < TrailerSize)
        return fail(DBGERR_SEEK_TRAILER, "seeking CodeView table in");
    ByteReader trailer(content.substr(content.size() - TrailerSize));
    if (!trailer.bytes(SignatureSize).starts_with("NB"))
        return DBGERR_NO_INFO;
    const auto distance = trailer.read<ULONG>();
    if (distance > content.size())
        return fail(DBGERR_SEEK_BASE, "seeking base codeview data in");

    const std::string_view info = content.substr(content.size() - distance);
    ByteReader directory(info);
    const auto directoryOffset = directory.skip(SignatureSize).read<ULONG>();
    if (!directory.ok())
        return fail(DBGERR_READ_BASE, "reading base codeview data in");
    if (!directory.seek(directoryOffset).ok())
        return fail(DBGERR_SEEK_DIRECTORY, "seeking dir codeview data in");
    const std::uint64_t count = directory.skip(format == Format::Hll ? sizeof(ULONG) : 0).template read<Size>();
    if (!directory.ok())
        return fail(DBGERR_READ_DIRECTORY, "reading dir codeview data in");
    ByteReader entries(directory.bytes(count * (2 * sizeof(USHORT) + sizeof(ULONG) + sizeof(Size))));
    if (!directory.ok())
        return fail(DBGERR_READ_ENTRIES, "reading codeview dir table from");

    Search search(log, result, format, segment, offset);
    while (entries.remaining() > 0) {
        const auto type = entries.read<USHORT>();
        const auto moduleIndex = entries.read<USHORT>();
        ByteReader place(info);
        place.seek(entries.read<ULONG>());
        const std::string_view subsection = place.bytes(entries.read<Size>());
        if (!place.ok() || !search.take(type, moduleIndex, subsection))
            return fail(DBGERR_READ_INFO, "reading debug info from");
    }
    return 0;
}

} // namespace

dbg::Lookup& dbg::lastLookup()
{
    thread_local Lookup lookup;
    return lookup;
}

int dbgReadHLL(std::FILE* log, DBGRESULT& result, std::string_view content, ULONG segment, ULONG offset, PCSZ fileName)
{
    return readInfo<Format::Hll, ULONG>(log, result, content, segment, offset, fileName);
}

int dbgReadCodeView16(std::FILE* log, DBGRESULT& result, std::string_view content, ULONG segment, ULONG offset,
                      PCSZ fileName)
{
    return readInfo<Format::CodeView16, USHORT>(log, result, content, segment, offset, fileName);
}
