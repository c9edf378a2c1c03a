/*
 * Queries profiles through the prfh helpers and rewrites the system and user profiles by copying,
 * backing up and moving files. The callbacks share one script, which supplies answers to prompts,
 * records prompts and progress, and can interfere at a chosen moment. The Rewriting fixture resets
 * it and gives the originals extra bytes, so that a test can tell an original from its rewritten
 * copy. Failures are provoked by holding files open or deleting them.
 */
#include "rtl/helpers/data/prfh_save.h"
#include "rtl/helpers/heap.h"
#include "tests/support/system.h"

#include <os2/dialogs.h>
#include <os2/files.h>

#include <gtest/gtest.h>

#include <functional>

using namespace os2;
using namespace std::string_literals;

namespace {

TEST(Prfh, QueriesGiveHeapBlocksOrNull)
{
    const HINI profile = PrfOpenProfile("C:\\TEST.INI");
    PrfWriteProfileData(profile, "App", "Key", "x\0y", 3);
    PrfWriteProfileData(profile, "App", "Empty", "", 0);

    ULONG size = 0;
    const heap::Block<char> data(prfhQueryProfileData(profile, "App", "Key", &size));
    EXPECT_EQ(std::string(data.get(), size), "x\0y"s);
    // An existing key without data gives null just as a missing one would, with a size of 0.
    EXPECT_EQ(prfhQueryProfileData(profile, "App", "Empty", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // Two names with their nulls take 4 + 6 bytes, and a further null ends the list, which makes
    // 11.
    EXPECT_EQ(std::string(heap::Block<char>(prfhQueryKeysForApp(profile, "App")).get(), 11), "Key\0Empty\0\0"s);
    EXPECT_EQ(prfhQueryKeysForApp(profile, "Missing"), nullptr);

    std::string key = "old";
    // The string names the key at which copying failed and is emptied on success. Without a target
    // profile the first key, "Key", already fails.
    EXPECT_EQ(prfhCopyAllKeys(profile, "App", profile, "Copy", &key), NO_ERROR);
    EXPECT_EQ(key, "");
    // The empty value is copied too, although querying it gives no block.
    EXPECT_EQ(profileData(profile, "Copy", "Empty"), "");
    EXPECT_EQ(prfhCopyAllKeys(profile, "App", NULLHANDLE, "Copy", &key), PRFERR_WRITE);
    EXPECT_EQ(key, "Key");
    EXPECT_EQ(prfhCopyAllKeys(profile, "Missing", profile, "Copy", &key), PRFERR_KEYSLIST);
    EXPECT_EQ(prfhCopyOneKey(profile, "App", "Missing", profile, "Copy"), PRFERR_DATASIZE);
}

TEST(Prfh, SettingsComeFromTheChosenUserProfile)
{
    const HINI other = PrfOpenProfile("C:\\OTHER.INI");
    PrfWriteProfileString(other, "PM_National", "iDate", "2");
    PrfWriteProfileString(other, "PM_National", "sDate", "-.");
    PrfWriteProfileString(other, "PM_Colors", "Window", "255 128 0");
    // The current user profile has no such colour, so the default applies. Each decimal number
    // becomes one byte, red first.
    EXPECT_EQ(prfhSystemColor("Window", "1 2 3"), 0x010203u);

    ASSERT_TRUE(prfhSwitchUserProfile(NULLHANDLE, "C:\\OTHER.INI"));
    // The file is no profile, so the switch is refused and the profile chosen before stays in use,
    // as the colour below shows.
    EXPECT_FALSE(prfhSwitchUserProfile(NULLHANDLE, "C:\\CONFIG.SYS"));
    EXPECT_EQ(prfhSystemColor("Window", "1 2 3"), 0xFF8000u);
    COUNTRYFORMAT format{};
    prfhNationalFormats(&format);
    EXPECT_EQ(format.dateFormat, 2u);
    // Only the first character of "-." is taken, and the separators missing from the profile fall
    // back to ':' and ','.
    EXPECT_EQ((std::string{format.dateSeparator, format.timeSeparator, format.thousandsSeparator}), "-:,");
}

/// The callbacks of one run.
struct Script {
    std::vector<ULONG> answers;
    /// Runs when the second copy is complete, before any file is moved.
    std::function<void()> sabotage;
    std::vector<std::string> prompts;
    std::vector<std::pair<ULONG, ULONG>> progress;
} script;

MRESULT onPrompt(HWND, ULONG, MPARAM text, MPARAM)
{
    script.prompts.emplace_back(reinterpret_cast<PCSZ>(text));
    // Prompts take the answers in order; one prompt more than expected makes at() throw.
    return script.answers.at(script.prompts.size() - 1);
}

MRESULT onProgress(HWND, ULONG, MPARAM current, MPARAM maximum)
{
    script.progress.emplace_back(current, maximum);
    if (current == maximum && script.sabotage)
        script.sabotage();
    return TRUE;
}

// Fits the rebuild callback to onProgress. The user value is the result, so passing FALSE cancels
// at the first report.
BOOL onRebuildProgress(USERVALUE goOn, ULONG current, ULONG maximum)
{
    onProgress(NULLHANDLE, 0, current, maximum);
    return static_cast<BOOL>(goOn);
}

APIRET save(std::FILE* log = nullptr)
{
    // Without scripted answers no prompt callback is passed, and a failure comes back as an error
    // code.
    return prfhSaveINIs(NULLHANDLE, log, onProgress, NULLHANDLE, 0, script.answers.empty() ? nullptr : onPrompt);
}

APIRET rebuild()
{
    return prfhRebuildINIs(NULLHANDLE, onRebuildProgress, TRUE);
}

class Rewriting : public testing::Test {
protected:
    static constexpr PCSZ Stems[] = {"C:\\OS2\\OS2SYS", "C:\\OS2\\OS2"};
    /// A copy lacks these bytes, which tells it from the original.
    static constexpr std::string_view Slack = "slack";

    void SetUp() override
    {
        ASSERT_EQ(profileError(HINI_USERPROFILE), NO_ERROR);
        // Taken before slack is appended; rewriting is expected to reproduce these bytes exactly.
        for (const std::string stem : Stems)
            m_compact[stem] = test::readFile(stem + ".INI");
        reset();
    }

    void reset()
    {
        script = {};
        for (const auto& [stem, image] : m_compact) {
            test::writeFile(stem + ".INI", image + std::string(Slack));
            // An old backup is always present, so a rewrite has to replace it.
            test::writeFile(stem + ".BAK", "an older backup");
        }
    }

    bool isOriginal(const std::string& stem, PCSZ extension = ".INI")
    {
        return test::exists(stem + extension) &&
               test::readFile(stem + extension) == m_compact[stem] + std::string(Slack);
    }

    void expectRewritten()
    {
        for (const auto& [stem, image] : m_compact) {
            EXPECT_TRUE(test::readFile(stem + ".INI") == image) << stem;
            EXPECT_TRUE(isOriginal(stem, ".BAK")) << stem;
            EXPECT_FALSE(test::exists(stem + ".XFL")) << stem;
        }
    }

    std::map<std::string, std::string> m_compact;
};

// The list of names is 22 + 21 bytes plus a closing null, 44 in all. After the first name 22 are
// done, which is half of the second profile's thousand, hence 1500 of 2000.
TEST_F(Rewriting, SaveKeepsTheOldFilesAsBackupsAndLogsItsSteps)
{
    std::FILE* const log = openStream("C:\\LOG", "w");
    EXPECT_EQ(save(log), NO_ERROR);
    // Closed before the log is read, so that buffered lines are in the file.
    std::fclose(log);
    expectRewritten();
    // The user profile's list has two names of 22 and 21 bytes.
    EXPECT_EQ(script.progress, (decltype(script.progress){{0, 2000}, {1, 2}, {1000, 2000}, {1500, 2000}, {2, 2}}));
    EXPECT_TRUE(test::readFile("C:\\LOG").find("  MOVE C:\\OS2\\OS2.XFL C:\\OS2\\OS2.INI") != std::string::npos);
}

TEST_F(Rewriting, RebuildKeepsTheOldFilesAsBackupsAndCanBeCancelled)
{
    EXPECT_EQ(prfhRebuildINIs(NULLHANDLE, onRebuildProgress, FALSE), PRFERR_ABORTED);
    EXPECT_TRUE(isOriginal(Stems[0]));
    EXPECT_EQ(rebuild(), NO_ERROR);
    expectRewritten();

    // The rebuild cannot write a value this long. It has to fail and leave the value in the
    // profile instead of dropping it.
    PrfWriteProfileData(HINI_USERPROFILE, "App", "Long", std::string(0x10000, 'x').data(), 0x10000);
    EXPECT_EQ(rebuild(), PRFERR_WRITE);
    EXPECT_TRUE(profileData(HINI_USERPROFILE, "App", "Long"));
    prfhSwitchUserProfile(NULLHANDLE, "C:\\USER.PRF");
    EXPECT_EQ(rebuild(), PRFERR_INVALID_FILE_NAME);
}

TEST_F(Rewriting, AFailureAtAnyStepLeavesBothProfilesAsTheyWere)
{
    // save needs the lambda because its default argument is not part of its type; rebuild can be
    // stored directly.
    const std::function<APIRET()> procedures[] = {[] { return save(); }, rebuild};
    for (const auto& rewrite : procedures)
        for (const std::string stem : Stems)
            for (const std::string step : {"copy", "backup", "move in"}) {
                SCOPED_TRACE(stem + ' ' + step);
                reset();
                // Lives for one pass, so the file it holds is released before the next reset
                // writes to it.
                File holder;
                const auto hold = [&](PCSZ extension) {
                    holder.open(stem + extension, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW);
                };
                // A held .XFL blocks the copy and a held .BAK blocks the backup. For the last step
                // the finished copy is deleted, which leaves nothing to move in.
                if (step == "move in")
                    script.sabotage = [&] { DosDelete((stem + ".XFL").c_str()); };
                else
                    hold(step == "copy" ? ".XFL" : ".BAK");
                EXPECT_NE(rewrite(), NO_ERROR);
                // Even when the failure concerns the user profile, the system profile handled
                // before it has to be put back.
                EXPECT_TRUE(isOriginal(Stems[0]));
                EXPECT_TRUE(isOriginal(Stems[1]));
            }
}

TEST_F(Rewriting, RetryAndIgnoreNeverLoseAProfile)
{
    // The deleted copy never returns, so the retry fails too. Ignoring then puts the old system
    // profile back, while the user profile is still rewritten.
    script = {{MBID_RETRY, MBID_IGNORE}, [] { DosDelete("C:\\OS2\\OS2SYS.XFL"); }};
    EXPECT_EQ(save(), NO_ERROR);
    EXPECT_TRUE(isOriginal(Stems[0]));
    EXPECT_TRUE(isOriginal(Stems[1], ".BAK"));
    ASSERT_EQ(script.prompts.size(), 2u);
    EXPECT_TRUE(script.prompts[1].starts_with("Error moving newly created profile to system profile.\nPress 'Abort'"));
}

TEST_F(Rewriting, CopyingStartsAgainOnRetryAndSkipsAnApplicationOnIgnore)
{
    // Static because a lambda that captures something cannot become a PFNWP.
    static File holder;
    const PFNWP blockAfterFirst = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT {
        // Opens the copy once and holds it, so that later writes to it fail. The result is 0
        // whenever this works, and copying goes on regardless.
        return holder ? NO_ERROR : holder.open("C:\\OS2\\OS2.XFL");
    };
    script.answers = {MBID_RETRY, MBID_IGNORE};
    // A writable array, as the name is replaced in place by its upper-case form.
    char name[] = "c:\\os2\\os2.ini";
    std::string copy;
    EXPECT_TRUE(prfhCopyProfile(NULLHANDLE, nullptr, HINI_USERPROFILE, name, &copy, blockAfterFirst, NULLHANDLE, 0, 0,
                                0, onPrompt));
    // The copy must be released before it can be opened as a profile. It holds Location alone,
    // because Objects was given up on Ignore.
    holder.close();
    EXPECT_STREQ(name, "C:\\OS2\\OS2.INI");
    EXPECT_EQ(profileNames(PrfOpenProfile(copy.c_str())), std::vector<std::string>{"PM_Workplace:Location"});
    ASSERT_EQ(script.prompts.size(), 2u);
    EXPECT_TRUE(script.prompts[0].starts_with("An error occured copying the profile C:\\OS2\\OS2.INI: \n"
                                              "Error writing data to app \"PM_Workplace:Objects\", key \"20001\"."));
}

} // namespace
