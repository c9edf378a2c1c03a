// A self-extracting program that is interrupted at any moment of its life leaves nothing in TEMP, and its exit code
// tells what became of the installation.

#include "tests/e2e/installation.h"

#include <os2/profiles.h>

#include <array>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace test;

namespace {

constexpr PCSZ SmallFile = "C:\\APP1\\A";
constexpr PCSZ LargeFile = "C:\\APP1\\B";
constexpr std::size_t LargeSize = 8 << 20;
/// The package's program makes it when it starts, and the other as it ends by itself; it notes in the third each end
/// signal that it hears. While the fourth exists, it waits for the gate twice, and so stays after the first signal.
constexpr PCSZ Waiting = "C:\\WAITING";
constexpr PCSZ Ended = "C:\\ENDED";
constexpr PCSZ Heard = "C:\\HEARD";
constexpr PCSZ Linger = "C:\\LINGER";
/// A signal that the script has a trap for ends its wait, and the script goes on. The trap ends the first wait's
/// process too, so that a signal which comes just before the wait begins ends it all the same.
constexpr PCSZ Waiter = "#!/bin/sh\n"
                        // The shell would tell of the end of the program that it waited for.
                        "exec 2>/dev/null\n"
                        "flock \"$OS2_ROOT/C/GATE\" true &\n"
                        "gate=$!\n"
                        "for s in INT TERM HUP; do trap \"echo $s >>'$OS2_ROOT/C/HEARD'; kill $gate\" $s; done\n"
                        ": >\"$OS2_ROOT/C/WAITING\"\n"
                        "wait $gate\n"
                        "if [ -e \"$OS2_ROOT/C/LINGER\" ]; then flock \"$OS2_ROOT/C/GATE\" true & wait $!; fi\n"
                        ": >\"$OS2_ROOT/C/ENDED\"\n";
/// What makes the layer offer every end signal this much later, in milliseconds: as late as a busy machine may.
constexpr PCSZ LateOffers = "300";

/// Sixteen letters in no order: it packs to half its size, and then takes a while to unpack.
std::string largeContent()
{
    std::string content = noise(LargeSize);
    for (char& letter : content)
        letter = static_cast<char>('a' + (letter & 0x0F));
    return content;
}

/// The archives that are bound behind the first; they take a while to extract and to delete.
constexpr int MoreArchives = 200;

class SelfExtracting : public Installation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Installation::SetUp());
        writeArchive(Archive, script(pck(1, "SELECT EXECUTE=\"$(1)\\WAIT.EXE\"")),
                     {{{"A", "a"}, {"B", largeContent()}, {"WAIT.EXE", Waiter}}});
        std::vector<std::string> archives = {Archive};
        fs::create_directory(hostPath("C:\\MORE"));
        for (int i = 0; i < MoreArchives; ++i)
            writeArchive(archives.emplace_back("C:\\MORE\\M" + std::to_string(i) + ".DVK"), {},
                         {{{"M", noise(4096, i)}}});
        Command convert = program("dvk2exe.exe", archives);
        convert.input = "y";
        ASSERT_TRUE(ended(run(convert), 0));
        fs::remove(hostPath(Archive));
        fs::remove_all(hostPath("C:\\MORE"));
        fs::create_directory("TEMP");
    }

    static Command selfExtracting(bool offersLate = false, Output output = Output::Captured)
    {
        Command command{.arguments = {hostPath("C:\\APP.exe")},
                        .environment = {{"TEMP", hostPath("C:\\TEMP")}, {"DORVAK_DISPLAYPAGES", "NO"}},
                        .ownGroup = true,
                        .output = output};
        if (offersLate)
            command.environment["OS2_SIGNAL_DELAY"] = LateOffers;
        return command;
    }

    static void forgetTheRun()
    {
        fs::remove_all(hostPath("C:\\APP1"));
        for (const PCSZ file : {Waiting, Ended, Heard, Linger})
            fs::remove(hostPath(file));
    }
};

std::size_t count(const std::string& text, std::string_view word)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1))
        ++found;
    return found;
}

/// What follows "Launching '...'... " on its line; empty when the installer was not launched.
std::string afterLaunching(const std::string& output)
{
    const std::size_t line = output.find("Launching '");
    if (line == output.npos)
        return {};
    const std::size_t rest = output.find("'... ", line) + 5;
    return output.substr(rest, output.find('\n', rest) - rest);
}

/// Everything in TEMP, hidden files too.
std::vector<std::string> leftInTemp()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator("TEMP"))
        names.push_back(entry.path().filename());
    return names;
}

enum class Moment { Extracting, Unpacking, Executing, Deleting, AfterTheInstaller };

/// At each moment, end signals offered at once, and late.
class Interrupted : public SelfExtracting, public testing::WithParamInterface<std::tuple<Moment, bool>> {};

TEST_P(Interrupted, LeavesTempEmptyAndTellsWhatBecameOfTheInstallation)
{
    const auto [moment, offersLate] = GetParam();
    // Ctrl+C and a closed terminal reach every program of the terminal, an end request only the one it names. Each
    // that reaches the launcher alone must be passed on. A reader that goes away is the launcher's alone, and it
    // hears of it only at its next write.
    const struct {
        PCSZ name;
        std::vector<int> signals; ///< sent one right after the other
        bool toGroup = false;
        int times = 1;
    } interruptions[] = {{"Ctrl+C", {SIGINT}, true},         {"a closed terminal", {SIGHUP}, true},
                         {"an end request", {SIGTERM}},      {"SIGINT alone", {SIGINT}},
                         {"SIGHUP alone", {SIGHUP}},         {"a burst", {SIGINT}, false, 1000},
                         {"two at once", {SIGINT, SIGTERM}}, {"a reader that goes away", {}}};

    for (const auto& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        forgetTheRun();
        const bool readerGoes = interruption.signals.empty();
        auto gate = std::make_unique<Gate>();

        Process launcher(selfExtracting(offersLate, readerGoes ? Output::Pipe : Output::Captured));
        switch (moment) {
        case Moment::Extracting:
            ASSERT_TRUE(eventually([&] { return count(launcher.output(), "Extracting") > 2; }));
            break;
        case Moment::Unpacking: ASSERT_TRUE(eventually([] { return exists(SmallFile); })); break;
        case Moment::Executing: ASSERT_TRUE(eventually([] { return exists(Waiting); })); break;
        case Moment::Deleting:
            ASSERT_TRUE(eventually([] { return exists(Waiting); }));
            gate.reset();
            ASSERT_TRUE(eventually([&] { return count(launcher.output(), "Deleting") > 0; }));
            break;
        case Moment::AfterTheInstaller:
            ASSERT_TRUE(eventually([] { return exists(Waiting); }));
            gate.reset();
            ASSERT_TRUE(eventually([] { return std::ranges::none_of(running(), isInstaller); }));
            break;
        }
        const std::string before = launcher.output();
        if (readerGoes)
            launcher.stopReading();
        for (int time = 0; time < interruption.times; ++time)
            for (const int signal : interruption.signals)
                kill(interruption.toGroup ? -launcher.id() : launcher.id(), signal);
        if (moment == Moment::Deleting) {
            // Else the moment would not have been this one.
            EXPECT_LT(count(before, "done\n"), MoreArchives + 1u);
        }
        // Whether the installer is still to end by itself: it writes nothing where the reader was.
        const bool installerEnds = moment == Moment::Deleting || moment == Moment::AfterTheInstaller ||
                                   (readerGoes && moment != Moment::Extracting);
        if (!installerEnds) {
            // Without the installer's end, the package's program would wait for ever, and so would the launcher.
            EXPECT_TRUE(eventually([] { return std::ranges::none_of(running(), isInstaller); }));
        }
        gate.reset();

        const Outcome outcome = launcher.wait();
        EXPECT_EQ(outcome.errors, installerEnds ? "== Dorvak ==\nThe installation is complete.\n-> OK\n" : "");
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
        if (readerGoes) {
            EXPECT_EQ(outcome.exitCode, installerEnds ? 0 : 128 + SIGPIPE);
            // Its texts after that are lost, but for what the pipe held.
            EXPECT_EQ(exists(SmallFile), moment != Moment::Extracting);
        } else {
            // Each archive that was begun is deleted, and all were begun once the installer was launched.
            EXPECT_EQ(count(outcome.output, "Deleting"), count(outcome.output, "Extracting"));
            EXPECT_EQ(count(outcome.output, "done\n"), count(outcome.output, "Deleting"));
            if (moment != Moment::Extracting) {
                EXPECT_EQ(count(outcome.output, "Deleting"), MoreArchives + 1u);
            }
            if (installerEnds) {
                EXPECT_TRUE(ended(outcome, 0, "... OK\n"));
                EXPECT_EQ(count(outcome.output, "interrupted"), 0u);
            } else {
                EXPECT_TRUE(ended(outcome, 128 + interruption.signals.front(), "The installation was interrupted.\n"));
                EXPECT_EQ(count(outcome.output, "interrupted"), 1u);
                EXPECT_EQ(afterLaunching(outcome.output),
                          moment == Moment::Extracting ? "" : "The installation was interrupted.");
            }
        }
        EXPECT_TRUE(eventually([] { return running().empty(); }));
        for (const auto& [file, size] : {std::pair(SmallFile, std::size_t{1}), std::pair(LargeFile, LargeSize)})
            if (exists(file)) {
                EXPECT_EQ(fs::file_size(hostPath(file)), size) << file;
            }

        EXPECT_TRUE(ended(run(selfExtracting()), 0));
        EXPECT_EQ(fs::file_size(hostPath(LargeFile)), LargeSize);
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Moment, bool>>& parameters)
{
    constexpr PCSZ Names[] = {"WhileItExtracts", "WhileItsInstallerUnpacks", "WhileThePackagesProgramRuns",
                              "WhileItDeletes", "JustAfterTheInstallerHasEnded"};
    const auto [moment, offersLate] = parameters.param;
    return std::string(Names[static_cast<int>(moment)]) + (offersLate ? "_HeardLate" : "");
}

INSTANTIATE_TEST_SUITE_P(AtEachMoment, Interrupted,
                         testing::Combine(testing::Values(Moment::Extracting, Moment::Unpacking, Moment::Executing,
                                                          Moment::Deleting, Moment::AfterTheInstaller),
                                          testing::Bool()),
                         nameOf);

/// Waits until the process has ended, without reaping it, so that its id stays its own meanwhile.
bool hasEnded(const Process& process)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(process.id()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

TEST_F(SelfExtracting, NoSignalChangesItsExitCodeOnceTheInstallerHasEndedByItself)
{
    // The moment between the decision and the end is short, and a round hits it now and then only.
    for (int round = 0; round < 12; ++round) {
        // One offered late, after the last deletion, finds the guard still there.
        const bool offersLate = round % 4 == 3;
        SCOPED_TRACE(testing::Message() << "round " << round << (offersLate ? ", heard late" : ""));
        forgetTheRun();
        Process launcher(selfExtracting(offersLate));
        ASSERT_TRUE(eventually([&] { return count(launcher.output(), "Deleting") > 0; }));
        // Up to its very end, as often as a process can take them and still get on.
        for (int sent = 0; !hasEnded(launcher); ++sent) {
            kill(launcher.id(), std::array{SIGINT, SIGTERM, SIGHUP}[sent % 3]);
            std::this_thread::sleep_for(std::chrono::microseconds(10));
        }
        const Outcome outcome = launcher.wait();
        EXPECT_TRUE(ended(outcome, 0, "... OK\n"));
        EXPECT_EQ(count(outcome.output, "done\n"), MoreArchives + 1u);
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

TEST_F(SelfExtracting, AnInterruptionDuringItsLastArchiveStartsNoInstaller)
{
    // A stand-in for the installer tells whether it was started.
    writeFile("C:\\STANDIN\\DORVAK.EXE", "#!/bin/sh\n: >\"$OS2_ROOT/C/STARTED\"\n");
    fs::permissions(hostPath("C:\\STANDIN\\DORVAK.EXE"), fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Dorvak", "Path", "C:\\STANDIN"));
    // One archive, which takes a while to write.
    writeArchive("C:\\ONE.DVK", script(pck(1)), {{{"N", noise(64 << 20)}}});
    Command convert = program("dvk2exe.exe", {"C:\\ONE.DVK"});
    convert.input = "y";
    ASSERT_TRUE(ended(run(convert), 0));

    // The broken pipe comes as it writes the line that tells that the archive is written.
    for (const bool readerGoes : {false, true}) {
        SCOPED_TRACE(readerGoes ? "a reader that goes away" : "Ctrl+C, heard late");
        Command command = selfExtracting(true, readerGoes ? Output::Pipe : Output::Captured);
        command.arguments = {hostPath("C:\\ONE.exe")};
        Process launcher(command);
        ASSERT_TRUE(eventually([&] { return launcher.output().find("Extracting '") != std::string::npos; }));
        readerGoes ? launcher.stopReading() : static_cast<void>(kill(launcher.id(), SIGINT));
        const Outcome outcome = launcher.wait();
        EXPECT_EQ(outcome.exitCode, 128 + (readerGoes ? SIGPIPE : SIGINT));
        EXPECT_FALSE(exists("C:\\STARTED"));
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

/// The package's program stays after the first signal, until the gate opens. The launcher's exit code and the
/// line behind "Launching" tell of the interruption, and nothing of the run stays.
void expectItEndsAfterTheProgram(Process& launcher, std::unique_ptr<Gate>& gate, int signal)
{
    ASSERT_TRUE(eventually([] { return exists(Heard); }));
    // Long enough for a launcher that did not wait to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(exists(Ended));
    EXPECT_EQ(std::ranges::count_if(running(), isInstaller), 1);
    gate.reset();
    const Outcome outcome = launcher.wait();
    EXPECT_TRUE(exists(Ended));
    EXPECT_EQ(outcome.exitCode, 128 + signal);
    EXPECT_EQ(afterLaunching(outcome.output), "The installation was interrupted.");
    EXPECT_EQ(readFile(Heard), signal == SIGINT ? "INT\n" : "TERM\n");
    EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    EXPECT_TRUE(eventually([] { return running().empty(); }));
}

TEST_F(SelfExtracting, OneCtrlCOnItsTerminalReachesThePackagesProgramOnceAndItEndsAfterThat)
{
    for (const bool offersLate : {false, true}) {
        SCOPED_TRACE(offersLate ? "heard late" : "heard at once");
        forgetTheRun();
        writeFile(Linger, "");
        auto gate = std::make_unique<Gate>();
        Process launcher(selfExtracting(offersLate, Output::Terminal));
        ASSERT_TRUE(eventually([] { return exists(Waiting); }));
        launcher.type("\x03");
        ASSERT_NO_FATAL_FAILURE(expectItEndsAfterTheProgram(launcher, gate, SIGINT));
    }
}

TEST_F(SelfExtracting, ASignalToItAloneReachesThePackagesProgramOnce)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        forgetTheRun();
        writeFile(Linger, "");
        auto gate = std::make_unique<Gate>();
        Process launcher(selfExtracting());
        ASSERT_TRUE(eventually([] { return exists(Waiting); }));
        kill(launcher.id(), signal);
        ASSERT_NO_FATAL_FAILURE(expectItEndsAfterTheProgram(launcher, gate, signal));
    }
}

/// The process that the given one has started, or 0.
int childOf(int parent)
{
    int child = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(parent) + "/task"))
        if (std::ifstream children(task.path() / "children"); children >> child)
            break;
    return child;
}

/// How many lines the package's program has noted.
std::size_t heardSoFar()
{
    return exists(Heard) ? count(readFile(Heard), "\n") : 0;
}

TEST_F(SelfExtracting, EachRequestToEndReachesThePackagesProgramOnce)
{
    using namespace std::chrono_literals;
    enum class Way { Typed, ToTheLauncher, ToTheInstaller, ToTheGroup, AsAShellsJob, ByTimeout, ClosedOverAShell };
    const struct {
        PCSZ name;
        Way way;
        int signal;
        int times = 1;
        std::chrono::milliseconds apart{};
        std::size_t heard = 1;
        /// Two of a kind that come close together may reach a program as one.
        std::size_t most = heard;
    } endings[] = {
        {"the terminal's Ctrl+C", Way::Typed, SIGINT},
        {"a request to the launcher alone", Way::ToTheLauncher, SIGTERM},
        {"a request to the installer alone", Way::ToTheInstaller, SIGINT},
        {"SIGINT to the group", Way::ToTheGroup, SIGINT},
        {"SIGTERM to the group", Way::ToTheGroup, SIGTERM},
        {"a shell's job kill on a terminal", Way::AsAShellsJob, SIGINT},
        {"timeout, which signals the launcher and then its group", Way::ByTimeout, SIGINT},
        {"a burst of five to the launcher alone", Way::ToTheLauncher, SIGINT, 5},
        {"two requests to the launcher alone, half a second apart", Way::ToTheLauncher, SIGINT, 2, 500ms, 2},
        // The shell passes a hang-up on to its jobs, and the terminal gives one to the job in front: as any program
        // there, it hears those two, which may come as one, and none more.
        {"a window closed over an interactive shell", Way::ClosedOverAShell, SIGHUP, 1, {}, 1, 2},
    };
    const auto nameOf = [](int signal) { return signal == SIGINT ? "INT\n" : signal == SIGTERM ? "TERM\n" : "HUP\n"; };

    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        forgetTheRun();
        writeFile(Linger, "");
        auto gate = std::make_unique<Gate>();
        const bool overAShell = ending.way == Way::AsAShellsJob || ending.way == Way::ClosedOverAShell;
        Command command = selfExtracting(false, ending.way == Way::Typed ? Output::Terminal : Output::Captured);
        if (overAShell) {
            command.arguments = {"bash", "--norc", "--noprofile", "-i"};
            command.output = Output::Terminal;
        } else if (ending.way == Way::ByTimeout) {
            command.arguments.insert(command.arguments.begin(), {"timeout", "600"});
        }
        Process process(command);
        if (overAShell)
            process.type(hostPath("C:\\APP.exe").string() + (ending.way == Way::AsAShellsJob ? " &\n" : "\n"));
        ASSERT_TRUE(eventually([] { return exists(Waiting); }));

        for (int time = 0; time < ending.times; ++time) {
            if (time > 0)
                std::this_thread::sleep_for(ending.apart);
            switch (ending.way) {
            case Way::Typed: process.type("\x03"); break;
            case Way::ToTheLauncher:
            case Way::ByTimeout: kill(process.id(), ending.signal); break;
            case Way::ToTheInstaller:
                // Never 0, which would signal the test's own group.
                ASSERT_GT(childOf(process.id()), 0);
                kill(childOf(process.id()), ending.signal);
                break;
            case Way::ToTheGroup: kill(-process.id(), ending.signal); break;
            case Way::AsAShellsJob: process.type("kill -INT %1\n"); break;
            case Way::ClosedOverAShell: process.hangUp(); break;
            }
        }
        ASSERT_TRUE(eventually([&] { return heardSoFar() >= ending.heard; }));
        // Long enough for a copy that was passed on once too often to arrive.
        std::this_thread::sleep_for(300ms);
        gate.reset();
        EXPECT_TRUE(eventually([] { return running().empty(); }));
        const std::string noted = readFile(Heard);
        EXPECT_GE(heardSoFar(), ending.heard) << noted;
        EXPECT_LE(heardSoFar(), ending.most) << noted;
        EXPECT_EQ(count(noted, nameOf(ending.signal)), heardSoFar()) << noted;
        EXPECT_TRUE(exists(Ended));
        if (ending.way == Way::AsAShellsJob)
            process.type("exit\n");
        const Outcome outcome = process.wait();
        if (!overAShell) {
            EXPECT_EQ(outcome.exitCode, 128 + ending.signal);
        }
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

} // namespace
