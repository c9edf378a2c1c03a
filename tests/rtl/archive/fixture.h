/*
 * Builds archive files in memory from packages of members and runs the reader on them. A test
 * fills an Image, bytes() lays it out, and unpack writes the result to Archive and unpacks a
 * package into C:\OUT, where output() reads it back. Meanwhile record logs callbacks in events and
 * takes its replies from answer, and both are globals that outlive a call. FullDisk makes writes
 * fail through the file size limit of the process.
 */
#pragma once

#include "rtl/archive/archive.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/paths.h>

#include <gtest/gtest.h>

#include <bzlib.h>
#include <sys/resource.h>

/// Archives are built byte by byte here, so that the reader and the writer are each held to the format itself.
namespace fixture {

constexpr PCSZ Archive = "C:\\ARC\\a.dvk";
constexpr LONG Time = 1'000'000'000;

inline std::string bzip2(std::string data, int blockSize = 9)
{
    // libbz2 asks for room for the input plus 1% plus 600 bytes; the call then lowers size to the
    // packed length.
    unsigned size = data.size() * 2 + 600;
    std::string packed(size, '\0');
    BZ2_bzBuffToBuffCompress(packed.data(), &size, data.data(), data.size(), blockSize, 0, 0);
    return packed.substr(0, size);
}

inline std::string field(std::string text, std::size_t size)
{
    text.resize(size);
    return text;
}

// Keeps the low 16 bits, so s16(-1) gives the field a SHORT of -1; s32 does the same with 32 bits.
inline std::string s16(std::size_t value)
{
    return os2::bytesOf(static_cast<SHORT>(value));
}

inline std::string s32(std::size_t value)
{
    return os2::bytesOf(static_cast<LONG>(value));
}

struct Member {
    std::string name;
    std::string data;
    SHORT method = ARCMETHOD_STORED;
    // Right for stored data. A compressed member has to give its unpacked size, as compressed()
    // does.
    std::size_t origSize = data.size();
    ULONG crc = 0;
    std::time_t creation = Time;
};

inline Member compressed(const std::string& name, const std::string& content)
{
    return {name, bzip2(content), ARCMETHOD_BZIP2, content.size()};
}

struct Image {
    std::vector<std::vector<Member>> packages;
    std::string script;
    std::string basePath;
    std::string prefix;
    std::string extended;

    std::string bytes() const
    {
        // The script is packed with its closing NUL, so "script" is recorded with length 7.
        const std::string block = script.empty() ? "" : bzip2(script + '\0', 1);
        std::string headers = prefix + "\x77\x04\x02\xBE" + s16(3) + field(basePath, 256) + field("", 256) + s16(0) +
                              s16(1) + s16(packages.size()) + s16(script.empty() ? 0 : script.size() + 1) +
                              s16(block.size()) + s32(extended.size()) + block + extended;
        // A package entry takes 2 + 2 + 4 + 4 + 4 + 32 = 48 bytes. The prefix is counted too, so
        // offsets run from the start of the file.
        const std::size_t start = headers.size() + 48 * packages.size();

        std::string files;
        for (std::size_t number = 1; number <= packages.size(); ++number) {
            std::size_t origSize = 0, compSize = 0;
            headers += s16(number) + s16(packages[number - 1].size()) + s32(start + files.size());
            for (const Member& m : packages[number - 1]) {
                files += s32(0xF012) + s16(m.method) + s16(number) + s32(m.origSize) + s32(m.data.size()) + s32(m.crc) +
                         field(m.name, 256) + s32(Time) + s32(m.creation) + '\0' + m.data;
                origSize += m.origSize;
                compSize += m.data.size();
            }
            headers += s32(origSize) + s32(compSize) + field("P", 32);
        }
        return headers + files;
    }
};

/// The reports of the callback other than progress, as "action/value name".
using Events = std::vector<std::string>;
inline Events events;
inline std::function<int(short action, short value)> answer;

inline int record(short action, short value, DVFileHeader* header)
{
    if (action != ARCCB_PROGRESS && action != ARCCB_BEFOREEXTRACT && action != ARCCB_FILEADDED)
        events.push_back(std::to_string(action) + '/' + std::to_string(value) + ' ' + (header ? header->name : "-"));
    return answer ? answer(action, value) : action == ARCCB_BEFOREEXTRACT ? ARCREPLY_EXTRACT : ARCREPLY_IGNORE;
}

/// Unpacks a package of the archive into C:\OUT.
inline short unpack(short package = 1)
{
    events.clear();
    DosCreateDir("C:\\OUT");
    DosSetCurrentDir("C:\\OUT");
    DVArchive archive;
    archive.setCallbackFunc(record);
    // The -1 keeps a failed open apart from the results of unpack itself.
    return archive.open(Archive, ARCMODE_READ) ? archive.unpack(package) : -1;
}

inline short unpack(const Image& image)
{
    test::writeFile(Archive, image.bytes());
    return unpack();
}

inline test::Tree output()
{
    return test::readTree("C:\\OUT");
}

/// While this lives, the disk is full for any file that grows past the size.
class FullDisk {
public:
    explicit FullDisk(rlim_t size)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Lowers the soft limit only; an unprivileged process could not raise the hard one again.
        const rlimit limit{size, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace fixture
