/*
 * Prepares the input trees for the other benchmarks and runs dvktool for them.
 */
#include "bench/trees.h"

#include "bench/bench.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {

std::vector<SampleTree> sampleTrees()
{
    constexpr std::uintmax_t BinarySize = 35'000'000;

    // The compiler is real machine code of about the right size.
    const fs::path binary = test::hostPath("C:\\binary") / "program";
    fs::create_directories(binary.parent_path());
    // copy_file does not overwrite, so sampleTrees can run only once in a system directory.
    require(fs::copy_file(LARGE_PROGRAM, binary), "copying the compiler");
    // Appends whole copies until the size is reached, and the excess is cut off below: a compiler
    // of 12 MB is written three times, and 36 MB become 35.
    while (fs::file_size(binary) < BinarySize)
        std::ofstream(binary, std::ios::app) << std::ifstream(LARGE_PROGRAM).rdbuf();
    fs::resize_file(binary, BinarySize);
    return {{"CMake's data directory", CMAKE_DATA_DIR}, {"a 35 MB binary", binary.parent_path()}};
}

fs::path manyFiles(int count)
{
    const std::string directory = "C:\\files" + std::to_string(count);
    for (int i = 0; i < count; ++i)
        test::writeFile(directory + "\\file" + std::to_string(i) + ".txt", "number " + std::to_string(i));
    return test::hostPath(directory);
}

void clear(const fs::path& directory)
{
    fs::remove_all(directory);
    // Writes out what the system still holds back, so that this does not fall into the next
    // timing.
    sync();
}

long dvktool(std::vector<std::string> arguments)
{
    // Puts the program in front, so callers pass only its arguments.
    arguments.insert(arguments.begin(), test::binDirectory() / "dvktool");
    const test::Outcome outcome = test::run({arguments});
    require(outcome.exitCode == 0, outcome.errors);
    return outcome.peakKilobytes;
}

} // namespace bench
