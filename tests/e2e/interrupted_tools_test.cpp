// The tools that write archives and programs, interrupted at any moment, leave nothing that they began, hidden files
// included, keep an archive that they were updating as it was, and end by the signal. Only a program that is complete
// stays, and then nothing changes the outcome.

#include "tests/e2e/installation.h"

#include <csignal>
#include <fstream>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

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
constexpr Interruption GoneReader = {"a reader that goes away", SIGPIPE, Way::GoneReader};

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
    // Where the file system allows, a new archive has no name until it is complete, so nothing of it can stay behind,
    // whatever takes the signal. Elsewhere it has a hidden one, as the copy of an archive that is being updated always
    // has, and only dvktool's end-signal handler takes that away.
    const bool updating = GetParam();
    writeFile("C:\\app.dvs", script(pck(1)));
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

enum class Moment { WritingTheStub, Compiling, Binding, Bound };

class InterruptedConverter : public testing::TestWithParam<Moment> {
protected:
    void SetUp() override
    {
        // Sparse, what follows the archive's last file costs no room and means nothing, and it takes the compiler a
        // while to bind.
        writeArchive(Archive, {}, {{{"A", "a"}}});
        fs::resize_file(hostPath(Archive), 128 << 20);
    }

    static constexpr PCSZ Archive = "C:\\IN\\app.dvk";
    static constexpr PCSZ Work = "C:\\WORK";
    /// A compiler in the current directory is found before the real one.
    static constexpr PCSZ Compiler = "C:\\WORK\\rc.exe";
    /// It makes the first and then waits while the test holds the gate, whatever it hears; it notes in the second each
    /// end signal that reaches it.
    static constexpr PCSZ Compiling = "C:\\COMPILING";
    static constexpr PCSZ Heard = "C:\\HEARD";

    /// The files that the converter finds in its directory.
    static std::vector<std::string> prepare(Moment moment)
    {
        fs::remove_all(hostPath(Work));
        fs::remove(hostPath(Compiling));
        fs::remove(hostPath(Heard));
        // The old program, which the user has agreed to overwrite.
        writeFile("C:\\WORK\\app.exe", "the old program");
        if (moment != Moment::Compiling)
            return {};
        writeProgram(Compiler, R"(exec 2>/dev/null
for s in INT TERM HUP; do trap "echo $s >>'$OS2_ROOT/C/HEARD'" $s; done
(trap '' INT TERM HUP; : >"$OS2_ROOT/C/COMPILING"; exec flock "$OS2_ROOT/C/GATE" true) &
while kill -0 $! 2>/dev/null; do wait $!; done
exit 1)");
        return {"rc.exe"};
    }

    static Command convert(Moment moment, const Interruption& interruption)
    {
        // On a terminal, the answer is typed once the question is there.
        Command command{.arguments = {binDirectory() / "dvk2exe.exe", Archive},
                        .input = interruption.way == Way::Terminal ? "" : "y",
                        .directory = hostPath(Work)};
        // The signal reaches the converter while the compiler binds, and is dealt with once it has bound.
        if (moment == Moment::Bound)
            command.environment["OS2_SIGNAL_DELAY"] = "500";
        return command;
    }

    static bool isBinding()
    {
        static const std::regex hiddenProgram(R"(\.rc\d+)");
        return std::ranges::any_of(namesIn(Work),
                                   [](const std::string& name) { return std::regex_match(name, hiddenProgram); });
    }

    static bool hasReached(Moment moment, const Process& converter)
    {
        switch (moment) {
        case Moment::WritingTheStub: return converter.output().find("Writing stub to") != std::string::npos;
        case Moment::Compiling: return exists(Compiling);
        case Moment::Binding:
        case Moment::Bound: return isBinding();
        }
        return false;
    }
};

TEST_P(InterruptedConverter, LeavesNoneOfTheFilesItBegan)
{
    const Moment moment = GetParam();
    std::vector<Interruption> interruptions(std::begin(Signals), std::end(Signals));
    // A waiting compiler writes nothing, and nor does the converter meanwhile.
    if (moment != Moment::Compiling)
        interruptions.push_back(GoneReader);

    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        const std::vector<std::string> left = prepare(moment);
        auto gate = std::make_unique<Gate>();
        Process converter = start(convert(moment, interruption), interruption.way);
        if (interruption.way == Way::Terminal) {
            ASSERT_TRUE(eventually([&] { return converter.output().find("(y/n)? ") != std::string::npos; }));
            converter.type("y");
        }
        ASSERT_TRUE(eventually([&] { return hasReached(moment, converter); }));
        interrupt(converter, interruption);
        if (moment == Moment::Compiling) {
            // The signal must reach the compiler, once, however it was sent.
            ASSERT_TRUE(eventually([] { return exists(Heard); }));
            // Long enough for a copy that was passed on too often to arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            gate.reset();
            EXPECT_EQ(readFile(Heard), interruption.signal == SIGINT    ? "INT\n"
                                       : interruption.signal == SIGTERM ? "TERM\n"
                                                                        : "HUP\n");
        }
        // Then each process of the run ends.
        EXPECT_TRUE(eventually([] { return running().empty(); }));
        gate.reset();

        EXPECT_TRUE(endedBy(converter.wait(), interruption.signal));
        EXPECT_EQ(namesIn(Work), left);
    }
}

std::string nameOf(const testing::TestParamInfo<Moment>& moment)
{
    constexpr PCSZ Names[] = {"WhileItWritesTheStub", "WhileTheCompilerStarts", "WhileTheCompilerBinds",
                              "OnceTheCompilerHasBound"};
    return Names[static_cast<int>(moment.param)];
}

INSTANTIATE_TEST_SUITE_P(AtEachMoment, InterruptedConverter,
                         testing::Values(Moment::WritingTheStub, Moment::Compiling, Moment::Binding, Moment::Bound),
                         nameOf);

/// Whether the first thread of the process waits in a write.
bool isWriting(int process)
{
    std::ifstream call("/proc/" + std::to_string(process) + "/syscall");
    long number = -1;
    return call >> number && number == SYS_write;
}

class ConverterWithACompleteProgram : public testing::Test {
protected:
    static constexpr PCSZ Archive = "C:\\IN\\app.dvk";
    static constexpr PCSZ Work = "C:\\WORK";
    static constexpr PCSZ Program = "C:\\WORK\\app.exe";

    static void prepare()
    {
        fs::remove_all(hostPath(Work));
        writeFile(Program, "the old program");
    }

    /// The converter in C:\WORK, in a process group of its own, with its output in a pipe of one page that the test
    /// holds and does not read. Filled in advance but for `room` bytes, the pipe stops the converter at the write that
    /// does not fit.
    static std::function<int()> heldConverter(std::size_t room, int output)
    {
        return [=, directory = hostPath(Work), program = (binDirectory() / "dvk2exe.exe").string()] {
            const long page = sysconf(_SC_PAGESIZE);
            const std::string filler(page - room, '.');
            int input[2];
            if (fcntl(output, F_SETPIPE_SZ, page) != page ||
                write(output, filler.data(), filler.size()) != std::ssize(filler) || pipe(input) != 0 ||
                write(input[1], "y", 1) != 1 || close(input[1]) != 0 || dup2(input[0], STDIN_FILENO) < 0 ||
                dup2(output, STDOUT_FILENO) < 0 || setpgid(0, 0) != 0 || chdir(directory.c_str()) != 0)
                return EXIT_FAILURE;
            execl(program.c_str(), program.c_str(), Archive, nullptr);
            return EXIT_FAILURE;
        };
    }
};

TEST_F(ConverterWithACompleteProgram, KeepsItAndExitsWithZeroWhateverComes)
{
    writeArchive(Archive, {}, {{{"A", "a"}}});
    prepare();
    const Outcome usual = run({{binDirectory() / "dvk2exe.exe", Archive}, {}, "y", hostPath(Work)});
    ASSERT_TRUE(ended(usual, 0));
    const std::string complete = readFile(Program);

    // The lines that the converter waits to write, once the compiler has completed the program.
    const struct {
        PCSZ name;
        PCSZ line;
    } moments[] = {
        {"just after the compiler", "Deleting temporary file app.res\n"},
        {"just after the temporary script was deleted, at the last line", "\napp.exe has successfully been created\n"},
    };
    std::vector<Interruption> interruptions;
    std::ranges::copy_if(Signals, std::back_inserter(interruptions),
                         [](const Interruption& interruption) { return interruption.way != Way::Terminal; });
    interruptions.push_back(GoneReader);

    for (const auto& moment : moments)
        for (const Interruption& interruption : interruptions) {
            SCOPED_TRACE(std::string(moment.name) + ", " + interruption.name);
            prepare();
            const std::size_t room = usual.output.find(moment.line);
            ASSERT_LT(room, 4096u);
            int output[2];
            ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
            Process converter(heldConverter(room, output[1]));
            close(output[1]);
            ASSERT_TRUE(eventually([&] { return isWriting(converter.id()); }));

            if (interruption.way == Way::GoneReader) {
                close(output[0]);
            } else {
                kill(interruption.way == Way::Alone ? converter.id() : -converter.id(), interruption.signal);
                ASSERT_TRUE(eventually([&] { return converter.hasTaken(interruption.signal); }));
                // Long enough for a converter that the signal ends to end.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                char buffer[4096];
                while (read(output[0], buffer, sizeof buffer) > 0) {
                }
                close(output[0]);
            }
            EXPECT_TRUE(ended(converter.wait(), 0));
            EXPECT_EQ(namesIn(Work), std::vector<std::string>{"app.exe"});
            EXPECT_TRUE(exists(Program) && readFile(Program) == complete);
        }
}

} // namespace
