/*
 * Times packing and unpacking with DVArchive against plain libbzip2 calls and against tar, then
 * how unpacking grows with the file count and how memory grows with the file size. sourcesIn lists
 * a tree once, and the DVArchive and libbzip2 sides work from that same list. Packing has to come
 * before unpacking: it leaves the archive, the file "bare" and the file "tar" on the disk, and
 * barePack notes in each Source the packed length that bareUnpack needs.
 */
#include "rtl/archive/archive.h"
#include "bench/bench.h"
#include "bench/trees.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/paths.h>

#include <bzlib.h>
#include <fstream>

namespace fs = std::filesystem;
using bench::require;

namespace {

constexpr PCSZ Archive = "C:\\bench.dvk";

struct Source {
    fs::path host;
    std::string path, name;
    fs::path relative;
    // Zero until barePack stores the compressed length here. The file "bare" holds no lengths of
    // its own, so bareUnpack can split it only with these.
    unsigned size, packedSize = 0;
};

std::vector<Source> sourcesIn(const fs::path& directory)
{
    std::vector<Source> sources;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file())
            continue;
        Source source{.host = entry, .relative = entry.path().lexically_relative(directory)};
        source.size = entry.file_size();
        os2::drivePath(source.host.native(), source.path);
        os2::pathFromUser(source.relative.native(), source.name);
        sources.push_back(source);
    }
    return sources;
}

void pack(const std::vector<Source>& sources)
{
    DVArchive archive;
    archive.open(Archive, ARCMODE_WRITE);
    archive.setPackage(1, "bench");
    for (const Source& source : sources)
        archive.add(source.path.c_str(), source.name.c_str(), 1);
    require(archive.close(), archive.lastFailure());
}

void unpack()
{
    DVArchive archive;
    DosCreateDir("C:\\out");
    DosSetCurrentDir("C:\\out");
    // A true result from unpack is not enough: a failure noted along the way also ends the
    // benchmark.
    require(archive.open(Archive, ARCMODE_READ) && archive.unpack(1) && archive.lastFailure().empty(),
            archive.lastFailure());
    // Leaves the output directory again, because clearOutput removes it before the next run.
    DosSetCurrentDir("C:\\");
}

void barePack(std::vector<Source>& sources)
{
    std::ofstream out("bare");
    for (Source& source : sources) {
        std::string data(source.size, '\0');
        std::ifstream(source.host).read(data.data(), source.size);
        // The bound that libbzip2 asks for, one percent and 600 bytes over the input: 1,000,000
        // bytes get a buffer of 1,010,600. The call takes packedSize as the capacity and replaces
        // it with the real length, which is all that gets written.
        std::string packed(source.packedSize = source.size + source.size / 100 + 600, '\0');
        require(BZ2_bzBuffToBuffCompress(packed.data(), &source.packedSize, data.data(), source.size, 9, 0, 30) ==
                    BZ_OK,
                "compressing");
        out.write(packed.data(), source.packedSize);
    }
}

void bareUnpack(const std::vector<Source>& sources)
{
    std::ifstream in("bare");
    for (const Source& source : sources) {
        // The extra byte gives even an empty file a buffer that is not empty. The call sets size
        // to the true length, so the byte is not written out.
        std::string packed(source.packedSize, '\0'), data(source.size + 1, '\0');
        in.read(packed.data(), source.packedSize);
        unsigned size = data.size();
        require(BZ2_bzBuffToBuffDecompress(data.data(), &size, packed.data(), source.packedSize, 0, 0) == BZ_OK,
                "expanding");
        const fs::path target = "out" / source.relative;
        fs::create_directories(target.parent_path());
        std::ofstream(target).write(data.data(), size);
    }
}

void tar(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "tar");
    require(test::run({arguments}).exitCode == 0, "tar");
}

// Makes the directory again after removing it, since tar's -C needs one that exists.
void clearOutput()
{
    bench::clear("out");
    fs::create_directory("out");
}

// The result is ignored, so it does no harm when there is no archive yet.
void removeArchive()
{
    DosDelete(Archive);
}

void measureSpeed(const bench::SampleTree& tree)
{
    auto sources = sourcesIn(tree.directory);

    // The last run of compare is pack, after the last removeArchive, so an archive is there for
    // the unpacking below.
    const auto packing = bench::compare([&] { pack(sources); }, [&] { barePack(sources); }, removeArchive);
    bench::report("pack " + tree.name + " / bare libbzip2", packing.measured, packing.baseline, 1.10);
    const double tarPacking = bench::seconds([&] { tar({"-cjf", "tar", "-C", tree.directory, "."}); }, {}, 1);
    // A limit of 0 prints the ratio for information, without a goal.
    bench::report("pack " + tree.name + " / tar with bzip2", packing.measured, tarPacking, 0);

    const auto unpacking = bench::compare(
        unpack, [&] { bareUnpack(sources); }, clearOutput);
    bench::report("unpack " + tree.name + " / bare libbzip2", unpacking.measured, unpacking.baseline, 1.10);
    const double tarUnpacking = bench::seconds([] { tar({"-xjf", "tar", "-C", "out"}); }, clearOutput, 1);
    bench::report("unpack " + tree.name + " / tar with bzip2", unpacking.measured, tarUnpacking, 0);
}

// Removes the old archive first and packs outside the timing, so only unpacking is measured.
double secondsToUnpack(int fileCount)
{
    removeArchive();
    pack(sourcesIn(bench::manyFiles(fileCount)));
    return bench::seconds(unpack, clearOutput);
}

double peakMegabytes(int megabytes)
{
    clearOutput();
    removeArchive();
    bench::clear("in");
    test::writeFile("C:\\script", R"(<DORVAK><HEAD><PCK INDEX=1 PACKAGEID="V\A\P\1\0" TITLE=P TARGET="C:\out">)"
                                  "</PCK></HEAD><BODY></BODY></DORVAK>");
    test::writeFile("C:\\in\\file", test::noise(1'000'000));
    // Lengthens the file with zero bytes: for 500, one megabyte of noise is followed by 499 of
    // zeros, and for 1 the size stays as it is.
    fs::resize_file("in/file", megabytes * 1'000'000);
    const long packing = bench::dvktool({"pack", Archive, "script", "in"});
    return std::max(packing, bench::dvktool({"unpack", Archive, "1", "out"})) / 1024.0;
}

} // namespace

// The memory goal is a fixed margin: if the small file peaks at 20 MB, the large one may reach 36.
void runBenchmarks()
{
    // First, while this process is small: a child's peak counts what it had before it became another program.
    bench::report("peak memory for a 500 MB file / a 1 MB file", peakMegabytes(500), peakMegabytes(1), 1, 16, "MB");
    for (const auto& tree : bench::sampleTrees())
        measureSpeed(tree);
    bench::report("unpack 20,000 files into one directory / 2,000", secondsToUnpack(20'000), secondsToUnpack(2'000),
                  12);
}
