// An upgrade that is killed, or that meets a full disk, loses nothing.

#include "tests/e2e/installation.h"

#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace test;

namespace {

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

    /// The names of the items that only one side has as they are.
    static std::vector<std::string> differences(const Tree& a, const Tree& b)
    {
        std::vector<std::pair<std::string, std::string>> items;
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(items));
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.first);
        return names;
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

} // namespace
