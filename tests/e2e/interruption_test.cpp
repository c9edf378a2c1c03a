// An upgrade that is killed, or that meets a full disk, loses nothing; an installation that is asked to end records
// every change that it has made to the system.

#include "tests/e2e/installation.h"

#include <os2/profiles.h>

#include <csignal>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace test;

namespace {

/// The names of the items that only one side has as they are.
std::vector<std::string> differences(const Tree& a, const Tree& b)
{
    std::vector<std::pair<std::string, std::string>> items;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(items));
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.first);
    return names;
}

class Upgrade : public Installation {
protected:
    static constexpr PCSZ Watched[] = {"APP1", "OS2", "CONFIG.SYS", "DORVAK/datbas_C.ini"};

    /// Installs version 1 and leaves version 2 in the archive.
    void prepare(std::size_t fileSize)
    {
        for (const int version : {1, 2}) {
            Tree files;
            for (int i = 0; i < 20; ++i)
                files["SUB\\F" + std::to_string(i)] = noise(fileSize, version * 100 + i);
            const std::string v = std::to_string(version);
            writeArchive(Archive,
                         script(pck(1, "SELECT PACKAGEID=\"V\\A\\P\\" + v + "\\0\" CONFIGSYS=\"SET V=" + v +
                                           " | UNIQUE\" WRITEPROFILE=\"USER\\A\\Version|" + v + '"')),
                         {files});
            if (version == 1) {
                ASSERT_TRUE(ended(install(), 0));
            }
        }
        m_old = state();
        fs::create_directories(saved() / "DORVAK");
        for (const PCSZ name : Watched)
            fs::copy(name, saved() / name, fs::copy_options::recursive);
    }

    static void restore()
    {
        for (const PCSZ name : Watched) {
            fs::remove_all(name);
            fs::copy(saved() / name, name, fs::copy_options::recursive);
        }
    }

    static Command upgrade() { return installer({{"DORVAK_IFEXISTINGNEWER", "OVERWRITE"}}); }

    /// The snapshot, with the database's entry as one item and without its date.
    static Tree state()
    {
        Tree items;
        for (const auto& [name, value] : snapshot()) {
            if (!name.starts_with(Database))
                items[name] = value;
            else if (!name.ends_with("InstallDateTime") && !name.ends_with("ConfigSysDone"))
                items[Database] += name + value;
        }
        return items;
    }

    static std::vector<std::string> temporaryFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(hostPath("C:")))
            if (entry.path().extension() == ".tmp")
                names.push_back(entry.path());
        return names;
    }

    Tree m_old;

private:
    static fs::path saved() { return systemDirectory() / "saved"; }
};

TEST_F(Upgrade, KilledAtAnyMomentLeavesEachItemOldOrNewAndCanBeRunAgain)
{
    // KILL_ROUNDS asks for a longer search than every run of the tests can afford.
    const int rounds = std::getenv("KILL_ROUNDS") ? std::atoi(std::getenv("KILL_ROUNDS")) : 10;
    prepare(20'000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ended(run(upgrade()), 0));
    const auto duration = std::chrono::steady_clock::now() - start;
    const Tree upgraded = state();

    std::mt19937 random(1);
    for (int round = 0; round < rounds; ++round) {
        restore();
        Process process(upgrade());
        std::this_thread::sleep_for(duration * std::uniform_real_distribution()(random));
        process.kill();

        Tree found = state();
        for (const auto& [name, value] : upgraded)
            ASSERT_TRUE(found[name] == value || found[name] == m_old.at(name)) << name;
        ASSERT_TRUE(ended(run(upgrade()), 0));
        ASSERT_EQ(differences(state(), upgraded), std::vector<std::string>{});
        ASSERT_EQ(temporaryFiles(), std::vector<std::string>{});
    }
}

TEST_F(Upgrade, AFullDiskIsReportedAndWhatWasThereStays)
{
    constexpr std::size_t Limit = 50'000;
    const auto withLittleRoom = [] {
        Command command = upgrade();
        command.arguments.insert(command.arguments.begin(), {"prlimit", "--fsize=" + std::to_string(Limit)});
        return run(command);
    };

    prepare(Limit + 1);
    EXPECT_TRUE(ended(withLittleRoom(), 2, "could not be written"));
    EXPECT_TRUE(state() == m_old);

    const std::string longConfigSys = readFile(ConfigSys) + "REM " + std::string(Limit, 'x') + "\r\n";
    writeArchive(Archive, script(pck(2, "SELECT CONFIGSYS=\"SET B=1\"")));
    writeFile(ConfigSys, longConfigSys);
    EXPECT_TRUE(ended(withLittleRoom(), 2, "CONFIG.SYS"));
    EXPECT_TRUE(readFile(ConfigSys) == longConfigSys);
    EXPECT_EQ(recorded("V\\A\\P2\\1\\0\\0", "ConfigSysDone"), "");

    Tree manyFiles;
    for (int i = 0; i < 300; ++i)
        manyFiles[std::string(200, 'n') + std::to_string(i)] = "";
    writeArchive(Archive, script(pck(1, "SELECT PACKAGEID=\"V\\A\\P\\3\\0\"")), {manyFiles});
    const std::string database = readFile(Database);
    EXPECT_TRUE(ended(withLittleRoom(), 2, "datbas_C.ini"));
    EXPECT_TRUE(readFile(Database) == database);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

class FullDatabase : public Installation {};

TEST_F(FullDatabase, TheChangesOfARunThatCannotBeRecordedAreTakenBack)
{
    // So many files make the entry longer than the limit allows the database to be.
    Tree manyFiles;
    for (int i = 0; i < 3000; ++i)
        manyFiles["F" + std::to_string(i)] = "";
    writeArchive(Archive, script(pck(1, R"(SELECT CONFIGSYS="SET MANY=1" WRITEPROFILE="USER\Many\Key|1")")),
                 {manyFiles});
    const Tree before = configuration();
    Command withLittleRoom = installer();
    withLittleRoom.arguments.insert(withLittleRoom.arguments.begin(), {"prlimit", "--fsize=50000"});

    EXPECT_TRUE(ended(run(withLittleRoom), 2, "were taken back"));
    EXPECT_EQ(differences(configuration(), before), std::vector<std::string>{});
    EXPECT_TRUE(exists("C:\\APP1\\F2999"));

    ASSERT_TRUE(ended(install(), 0));
    const std::string configSys = readFile(ConfigSys);
    EXPECT_TRUE(configSys.find("SET MANY=1") != configSys.npos &&
                configSys.find("SET MANY=1") == configSys.rfind("SET MANY=1"))
        << configSys;
    EXPECT_EQ(configuration()["C:\\OS2\\OS2.INI:Many/Key"], std::string("1", 2));
    ASSERT_TRUE(ended(install({{"DORVAK_SELECTPACKAGE1", "DEINSTALL"}}), 0));
    EXPECT_EQ(differences(configuration(), before), std::vector<std::string>{});
}

/// Two packages, each with a CONFIG.SYS line, a profile entry and a program, which makes C:\RANn and then waits while
/// the test holds the gate C:\GATEn.
class EndSignal : public Installation {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Installation::SetUp());
        const std::string waiter = "#!/bin/sh\n: >\"$OS2_ROOT/C/RAN$1\"\nexec flock \"$OS2_ROOT/C/GATE$1\" true\n";
        std::string packages;
        for (const std::string n : {"1", "2"})
            packages += pck(std::stoi(n), "SELECT CONFIGSYS=\"SET P" + n + "=" + n + "\" WRITEPROFILE=\"USER\\P" + n +
                                              "\\K|" + n + "\" EXECUTE=\"$(" + n + ")\\WAIT.EXE " + n + '"');
        writeArchive(Archive, script(packages), {{{"WAIT.EXE", waiter}}, {{"WAIT.EXE", waiter}}});
        m_before = configuration();
    }

    /// The installer, as the leader of a process group like that of a terminal; it may hear of end signals late, as a
    /// busy machine may have it.
    static Command interruptible(bool hearsLate = false)
    {
        Command command = installer();
        command.ownGroup = true;
        if (hearsLate)
            command.environment["OS2_SIGNAL_DELAY"] = "300";
        return command;
    }

    static Outcome removeAll(Variables selections = {})
    {
        selections.merge(Variables{{"DORVAK_SELECTPACKAGE1", "DEINSTALL"}, {"DORVAK_SELECTPACKAGE2", "DEINSTALL"}});
        return install(selections);
    }

    /// De-installing what the interrupted run has recorded takes back all that it changed, and a run then completes.
    void expectEverythingRecorded(const Outcome& interrupted, int signal, bool mayHaveCompleted = false) const
    {
        EXPECT_TRUE(interrupted.exitCode == -signal || (mayHaveCompleted && interrupted.exitCode == 0))
            << interrupted.exitCode << '\n'
            << interrupted.errors;
        Variables unrecorded;
        for (const std::string n : {"1", "2"})
            if (std::ranges::count(packages(), "V\\A\\P" + n + "\\1\\0\\0") == 0)
                unrecorded["DORVAK_SELECTPACKAGE" + n] = "IGNORE";
        if (unrecorded.size() < 2) {
            ASSERT_TRUE(ended(removeAll(unrecorded), 0));
        }
        ASSERT_EQ(differences(configuration(), m_before), std::vector<std::string>{});

        fs::remove(hostPath("C:\\RAN2"));
        ASSERT_TRUE(ended(install(), 0));
        ASSERT_TRUE(exists("C:\\RAN2"));
        ASSERT_TRUE(ended(removeAll(), 0));
        ASSERT_EQ(differences(configuration(), m_before), std::vector<std::string>{});
        fs::remove(hostPath("C:\\RAN1"));
        fs::remove(hostPath("C:\\RAN2"));
    }

    Tree m_before;
};

/// Holds every other writer of a profile back while it lives.
class ProfileGate {
public:
    explicit ProfileGate(PCSZ path)
        : m_profile(PrfOpenProfile(path)), m_update(std::make_unique<os2::ProfileUpdate>(m_profile))
    {}
    ProfileGate(const ProfileGate&) = delete;
    ~ProfileGate()
    {
        m_update.reset();
        PrfCloseProfile(m_profile);
    }

private:
    HINI m_profile;
    std::unique_ptr<os2::ProfileUpdate> m_update;
};

struct Interruption {
    int signal;
    bool toGroup;

    void send(const Process& process) const { kill(toGroup ? -process.id() : process.id(), signal); }
};

std::ostream& operator<<(std::ostream& stream, const Interruption& interruption)
{
    return stream << "signal " << interruption.signal << (interruption.toGroup ? " to the group" : " to the installer");
}

/// Ctrl+C and a closed terminal reach every program of the terminal, an end request only the one it names; any of
/// them may be sent to the installer alone.
constexpr Interruption Interruptions[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false},
                                          {SIGINT, true},  {SIGTERM, true},  {SIGHUP, true}};

TEST_F(EndSignal, WhileAProgramRunsItEndsThatAndMakesNoFurtherChange)
{
    for (const int program : {1, 2})
        for (const bool hearsLate : {false, true})
            for (const Interruption& interruption : Interruptions) {
                SCOPED_TRACE(testing::Message() << interruption << " while program " << program << " runs"
                                                << (hearsLate ? ", heard late" : ""));
                const std::string n = std::to_string(program);
                auto gate = std::make_unique<Gate>(("C:\\GATE" + n).c_str());
                Process process(interruptible(hearsLate));
                ASSERT_TRUE(eventually([&] { return exists("C:\\RAN" + n); }));
                interruption.send(process);
                // The command processor and the program that it runs have it too; else they would wait for the gate,
                // and the installer for them.
                EXPECT_TRUE(eventually([] { return running().empty(); }));
                gate.reset();
                const Outcome interrupted = process.wait();
                EXPECT_EQ(packages().size(), 2u);
                // The installer takes note of the signal before it goes on, also when the program has ended by its
                // own, and before it ends after the last.
                EXPECT_EQ(exists("C:\\RAN2"), program == 2);
                ASSERT_NO_FATAL_FAILURE(expectEverythingRecorded(interrupted, interruption.signal));
            }
}

TEST_F(EndSignal, AReaderThatGoesAwayIsAnEndSignalToo)
{
    // The profile entry cannot be written, and the message that says so finds no reader.
    writeArchive(Archive,
                 script(pck(1, "SELECT CONFIGSYS=\"SET P1=1\" WRITEPROFILE=\"C:\\NOWHERE\\X.INI\\A\\K|1\" "
                               "EXECUTE=\"$(1)\\WAIT.EXE 1\"")),
                 {{{"WAIT.EXE", "#!/bin/sh\n: >\"$OS2_ROOT/C/RAN$1\"\n"}}});
    const std::string configSys = readFile(ConfigSys);
    Command command = installer();
    command.arguments.insert(command.arguments.begin(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1"});
    command.output = Output::Pipe;
    Process process(command);
    process.stopReading();

    EXPECT_EQ(process.wait().exitCode, -SIGPIPE);
    EXPECT_FALSE(exists("C:\\RAN1"));
    EXPECT_NE(readFile(ConfigSys), configSys);
    ASSERT_EQ(packages(), std::vector<std::string>{"V\\A\\P1\\1\\0\\0"});
    ASSERT_TRUE(ended(install({{"DORVAK_SELECTPACKAGE1", "DEINSTALL"}}), 0));
    EXPECT_EQ(readFile(ConfigSys), configSys);
}

TEST_F(EndSignal, WhileAProfileOrTheDatabaseIsWrittenItFinishesThat)
{
    const std::string configSys = readFile(ConfigSys);
    const std::function<bool()> configSysChanged = [&] { return readFile(ConfigSys) != configSys; };
    const std::function<bool()> programsRun = [] { return exists("C:\\RAN2"); };
    const struct {
        PCSZ profile;
        const std::function<bool()>& reached;
        Interruption interruption;
    } moments[] = {
        {"C:\\OS2\\OS2.INI", configSysChanged, {SIGINT, false}},
        {"C:\\OS2\\OS2.INI", configSysChanged, {SIGHUP, true}},
        {Database, programsRun, {SIGTERM, false}},
        {Database, programsRun, {SIGINT, true}},
    };
    for (const auto& [profile, reached, interruption] : moments) {
        SCOPED_TRACE(testing::Message() << interruption << " while " << profile << " is held");
        auto gate = std::make_unique<ProfileGate>(profile);
        Process process(interruptible());
        ASSERT_TRUE(eventually(reached));
        interruption.send(process);
        ASSERT_TRUE(eventually([&] { return process.hasTaken(interruption.signal); }));
        gate.reset();
        const Outcome interrupted = process.wait();
        EXPECT_EQ(packages().size(), 2u);
        ASSERT_NO_FATAL_FAILURE(expectEverythingRecorded(interrupted, interruption.signal));
    }
}

TEST_F(EndSignal, AtAnyMomentWhatWasChangedIsRecorded)
{
    // The moments lie around the change of CONFIG.SYS, as far before it as the run goes on behind it.
    using Clock = std::chrono::steady_clock;
    const std::string configSys = readFile(ConfigSys);
    const auto start = Clock::now();
    Process first(interruptible());
    ASSERT_TRUE(eventually([&] { return readFile(ConfigSys) != configSys; }));
    const auto changed = Clock::now() - start;
    ASSERT_TRUE(ended(first.wait(), 0));
    const auto behind = Clock::now() - start - changed;
    ASSERT_TRUE(ended(removeAll(), 0));

    std::mt19937 random(1);
    for (int round = 0; round < 8; ++round) {
        const Interruption& interruption = Interruptions[random() % std::size(Interruptions)];
        SCOPED_TRACE(testing::Message() << interruption << " in round " << round);
        Process process(interruptible());
        std::this_thread::sleep_for(changed + (std::uniform_real_distribution(-1.0, 1.0)(random) * behind));
        interruption.send(process);
        ASSERT_NO_FATAL_FAILURE(expectEverythingRecorded(process.wait(), interruption.signal, true));
    }
}

} // namespace
