// A self-extracting program that is interrupted while its installer runs waits for the installer's end and leaves
// nothing in TEMP.

#include "tests/e2e/installation.h"

#include <os2/processes.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace test;

namespace {

constexpr PCSZ SmallFile = "C:\\APP1\\A";
constexpr PCSZ LargeFile = "C:\\APP1\\B";
constexpr std::size_t LargeSize = 8 << 20;
/// While the test holds a lock on it, the package's program waits.
constexpr PCSZ Gate = "C:\\GATE";
/// The package's program makes it when it starts.
constexpr PCSZ Waiting = "C:\\WAITING";

/// Sixteen letters in no order: it packs to half its size, and then takes a while to unpack.
std::string largeContent()
{
    std::string content = noise(LargeSize);
    for (char& letter : content)
        letter = static_cast<char>('a' + (letter & 0x0F));
    return content;
}

class SelfExtracting : public Installation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Installation::SetUp());
        const std::string waiter = "#!/bin/sh\n: >\"$OS2_ROOT/C/WAITING\"\nexec flock \"$OS2_ROOT/C/GATE\" true\n";
        writeArchive(Archive, script(pck(1, "SELECT EXECUTE=\"$(1)\\WAIT.EXE\"")),
                     {{{"A", "a"}, {"B", largeContent()}, {"WAIT.EXE", waiter}}});
        Command convert = program("dvk2exe.exe", {Archive});
        convert.input = "y";
        ASSERT_TRUE(ended(run(convert), 0));
        fs::remove(hostPath(Archive));
        fs::create_directory("TEMP");
    }

    static Command selfExtracting()
    {
        return {.arguments = {hostPath("C:\\APP.exe")},
                .environment = {{"TEMP", hostPath("C:\\TEMP")}, {"DORVAK_DISPLAYPAGES", "NO"}},
                .ownGroup = true};
    }

    /// The programs of the system that run, apart from the test.
    static std::vector<std::string> running()
    {
        QSPROCSTATUS status;
        EXPECT_EQ(DosQProcStatus(&status), NO_ERROR);
        std::vector<std::string> programs;
        for (const auto& process : status.processes)
            if (process.pid != os2::currentProcessId())
                for (const auto& module : status.modules)
                    if (module.handle == process.module)
                        programs.push_back(module.name);
        return programs;
    }
};

bool isInstaller(const std::string& program)
{
    return program.ends_with("dorvak.exe");
}

/// Holds the package's program until it is destroyed.
class Lock {
public:
    Lock() : m_file(open(hostPath(Gate).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) { flock(m_file, LOCK_EX); }
    Lock(const Lock&) = delete;
    ~Lock() { close(m_file); }

private:
    int m_file;
};

TEST_F(SelfExtracting, AnInterruptedOneWaitsForTheInstallerAndDeletesItsArchives)
{
    enum class Moment { Unpacking, Executing };
    // Ctrl+C and a closed terminal reach every program of the terminal, an end request only the one it names. Each
    // that reaches the launcher alone must be passed on.
    const struct {
        int signal;
        bool toGroup;
    } interruptions[] = {{SIGINT, true}, {SIGHUP, true}, {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}};

    for (const Moment moment : {Moment::Unpacking, Moment::Executing})
        for (const auto& [signal, toGroup] : interruptions) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << " while "
                                            << (moment == Moment::Executing ? "its program runs" : "it unpacks"));
            fs::remove_all(hostPath("C:\\APP1"));
            fs::remove(hostPath(Waiting));
            auto gate = moment == Moment::Executing ? std::make_unique<Lock>() : nullptr;

            Process launcher(selfExtracting());
            ASSERT_TRUE(eventually([&] { return exists(moment == Moment::Executing ? Waiting : SmallFile); }));
            kill(toGroup ? -launcher.id() : launcher.id(), signal);
            // Without the installer's end, the package's program would wait for ever, and so would the launcher.
            EXPECT_TRUE(eventually([] { return std::ranges::none_of(running(), isInstaller); }));
            gate.reset();

            const Outcome interrupted = launcher.wait();
            EXPECT_TRUE(ended(interrupted, 128 + signal, "Deleting"));
            EXPECT_EQ(interrupted.errors, "");
            EXPECT_TRUE(fs::is_empty("TEMP"));
            if (moment == Moment::Unpacking) {
                EXPECT_FALSE(exists(LargeFile));
            }

            // The package's program, which an end request to the launcher alone does not reach, ends as the gate opens.
            ASSERT_TRUE(eventually([] { return running().empty(); }));
            EXPECT_TRUE(ended(run(selfExtracting()), 0));
            EXPECT_EQ(fs::file_size(hostPath(LargeFile)), LargeSize);
            EXPECT_TRUE(fs::is_empty("TEMP"));
        }
}

} // namespace
