// The tools that write archives, interrupted at any moment, leave nothing that they began, hidden files included, keep
// an archive that they were updating as it was, and end by the signal.

#include "tests/e2e/installation.h"

#include <csignal>

namespace fs = std::filesystem;
using namespace test;

namespace {

/// How an interruption reaches the tool.
enum class Way {
    Alone,      ///< sent to the tool's process
    Group,      ///< sent to its process group, as a terminal sends its signals
    Terminal,   ///< Ctrl+C on the terminal that the tool runs on
    GoneReader, ///< the reader of its output goes away
};

struct Interruption {
    PCSZ name;
    int signal;
    Way way;
};

constexpr Interruption Signals[] = {
    {"SIGINT alone", SIGINT, Way::Alone},
    {"SIGTERM alone", SIGTERM, Way::Alone},
    {"SIGHUP alone", SIGHUP, Way::Alone},
    {"SIGINT to the group", SIGINT, Way::Group},
    {"SIGTERM to the group", SIGTERM, Way::Group},
    {"SIGHUP to the group", SIGHUP, Way::Group},
    {"Ctrl+C", SIGINT, Way::Terminal},
};

Process start(Command command, Way way)
{
    command.ownGroup = true;
    command.output = way == Way::Terminal ? Output::Terminal : way == Way::GoneReader ? Output::Pipe : Output::Captured;
    return Process(command);
}

void interrupt(Process& tool, const Interruption& interruption)
{
    switch (interruption.way) {
    case Way::Alone: kill(tool.id(), interruption.signal); break;
    case Way::Group: kill(-tool.id(), interruption.signal); break;
    case Way::Terminal: tool.type("\x03"); break;
    case Way::GoneReader: tool.stopReading(); break;
    }
}

testing::AssertionResult endedBy(const Outcome& outcome, int signal)
{
    return testing::AssertionResult(outcome.exitCode == -signal)
           << "expected the end by signal " << signal << ", got " << outcome.exitCode << " and\n"
           << outcome.output << outcome.errors;
}

/// Everything in a directory, hidden files too.
std::vector<std::string> namesIn(std::string_view directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostPath(directory)))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

bool hasOpen(int process, const fs::path& file)
{
    std::error_code error;
    for (fs::directory_iterator entry("/proc/" + std::to_string(process) + "/fd", error), end; entry != end;
         entry.increment(error))
        if (fs::read_symlink(entry->path(), error) == file)
            return true;
    return false;
}

class InterruptedDvktool : public testing::TestWithParam<bool> {
protected:
    static constexpr PCSZ Archive = "C:\\OUT\\app.dvk";

    static Command pack(PCSZ directory)
    {
        return {{binDirectory() / "dvktool", "pack", Archive, "C:\\app.dvs", directory}};
    }
};

TEST_P(InterruptedDvktool, LeavesNoNewArchiveAndKeepsTheOldOne)
{
    const bool updating = GetParam();
    writeFile("C:\\app.dvs", "; the script\r\n");
    writeFile("C:\\OLD\\small", "small");
    // It takes a while to compress.
    writeFile("C:\\NEW\\large", noise(8 << 20));
    fs::create_directories(hostPath("C:\\OUT"));
    if (updating) {
        ASSERT_TRUE(ended(run(pack("C:\\OLD")), 0));
    }
    const Tree before = readTree("C:\\OUT");

    for (const Interruption& interruption : Signals) {
        SCOPED_TRACE(interruption.name);
        Process tool = start(pack("C:\\NEW"), interruption.way);
        ASSERT_TRUE(eventually([&] { return hasOpen(tool.id(), hostPath("C:\\NEW\\large")); }));
        interrupt(tool, interruption);
        EXPECT_TRUE(endedBy(tool.wait(), interruption.signal));
        EXPECT_EQ(namesIn("C:\\OUT"), updating ? std::vector<std::string>{"app.dvk"} : std::vector<std::string>{});
        EXPECT_TRUE(readTree("C:\\OUT") == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Packing, InterruptedDvktool, testing::Bool(),
                         [](const auto& updating) { return updating.param ? "OverAnExistingArchive" : "ANewArchive"; });

} // namespace
