#include "rtl/helpers/system/sound.h"

#include "rtl/helpers/system/dosh.h"

#include <os2/environment.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/system.h>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

constexpr PCSZ Entries = "MMPM2_AlarmSounds";
constexpr PCSZ Settings = "MMPM2_AlarmSoundsData";
constexpr HINI System = HINI_SYSTEMPROFILE;

int tones = 0;

class Sounds : public testing::Test {
protected:
    Sounds()
    {
        os2::setSpeaker([](ULONG, ULONG) { ++tones; });
        os2::setEnvironment("MMBASE", "");
        doshCreatePath("C:\\MMOS2", FALSE);
        m_profile = PrfOpenProfile("C:\\MMOS2\\MMPM.INI");
    }

    static std::string alarm(USHORT index)
    {
        std::string description, file;
        ULONG volume = 0;
        if (!soundGetAlarm(NULLHANDLE, index, &description, &file, &volume))
            return "none";
        return os2::format("%s, %s, %u", description.c_str(), file.c_str(), volume);
    }

    HINI m_profile;
};

TEST(SoundEntry, GivesThePartsThatItHas)
{
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"a.wav", "0 - - 7"},         {"a.wav#", "1 a.wav - 7"},          {"a.wav#Bell", "2 a.wav Bell 7"},
        {"a.wav##50", "3 a.wav  50"}, {"a.wav#Bell#x", "2 a.wav Bell 7"}, {"a.wav#Bell#80", "3 a.wav Bell 80"},
    };
    for (const auto& [entry, expected] : cases) {
        std::string description = "-", file = "-";
        ULONG volume = 7;
        const ULONG parts = soundSplitEntry(entry, &description, &file, &volume);
        EXPECT_EQ(os2::format("%u %s %s %u", parts, file.c_str(), description.c_str(), volume), expected);
        EXPECT_EQ(soundSplitEntry(entry, nullptr, nullptr, nullptr), parts);
    }
}

TEST_F(Sounds, AnAlarmFollowsItsEntryAndTheCommonSettings)
{
    EXPECT_TRUE(soundSetAlarm(NULLHANDLE, 99, "Bell", "a.wav", 80));
    EXPECT_TRUE(soundSetAlarm(NULLHANDLE, 100, "", "", 5));
    EXPECT_FALSE(soundPutAlarm(NULLHANDLE, 1, "Bell", "a.wav", 80));
    EXPECT_EQ(tones, 1);
    EXPECT_EQ(os2::profileString(m_profile, Entries, "99"), "a.wav#Bell#80");
    EXPECT_EQ(alarm(99), "Bell, a.wav, 80");
    EXPECT_EQ(alarm(100), "none");

    PrfWriteProfileString(m_profile, Settings, "ApplyVolumeToAll", "yes");
    EXPECT_EQ(alarm(99), "Bell, a.wav, 100");
    PrfWriteProfileString(m_profile, Settings, "Volume", "30");
    EXPECT_EQ(alarm(99), "Bell, a.wav, 30");
    PrfWriteProfileString(m_profile, Settings, "EnableSounds", "FALSE");
    EXPECT_EQ(alarm(99), "none");

    EXPECT_TRUE(soundPutAlarm(m_profile, 99, nullptr, nullptr, 0));
    EXPECT_EQ(os2::profileNames(m_profile, Entries), std::vector{"100"s});
}

TEST_F(Sounds, TheEnvironmentCanMoveTheProfile)
{
    os2::setEnvironment("MMBASE", "C:\\MEDIA;C:\\MMOS2;");
    EXPECT_FALSE(soundSetAlarm(NULLHANDLE, 1, "Bell", "a.wav", 80));
    DosCreateDir("C:\\MEDIA");
    EXPECT_TRUE(soundSetAlarm(NULLHANDLE, 1, "Bell", "a.wav", 80));
    EXPECT_EQ(os2::profileString(PrfOpenProfile("C:\\MEDIA\\MMPM.INI"), Entries, "1"), "a.wav#Bell#80");
}

TEST_F(Sounds, ASchemeBringsBackFilesAndVolumes)
{
    EXPECT_EQ(soundSaveScheme(NULLHANDLE, "quiet"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(soundSaveScheme(m_profile, "quiet"), ERROR_NO_DATA);
    soundPutAlarm(m_profile, 1, "Bell", "a.wav", 10);
    ASSERT_EQ(soundSaveScheme(m_profile, "quiet"), NO_ERROR);
    EXPECT_TRUE(soundHasScheme("quiet"));
    EXPECT_EQ(os2::profileString(System, "PM_SOUND_SCHEMES_LIST", "quiet"), "PM_SOUNDS_QUIET");
    EXPECT_EQ(os2::profileData(System, "PM_SOUNDS_QUIET", "1"), "a.wav\0"s + "10" + '\0');

    PrfWriteProfileString(System, "PM_SOUNDS_QUIET", "2", "no-volume.wav");
    for (const USHORT index : {1, 2, 3})
        soundPutAlarm(m_profile, index, "New", "loud.wav", 90);
    tones = 0;
    ASSERT_EQ(soundApplyScheme(m_profile, "quiet"), NO_ERROR);
    EXPECT_EQ(alarm(1), "New, a.wav, 10");
    EXPECT_EQ(alarm(2), "New, no-volume.wav, 90");
    EXPECT_EQ(alarm(3), "New, loud.wav, 90");
    EXPECT_EQ(tones, 2);
    EXPECT_EQ(soundApplyScheme(PrfOpenProfile("C:\\EMPTY.INI"), "quiet"), ERROR_BAD_FORMAT);

    EXPECT_EQ(soundRemoveScheme("quiet"), NO_ERROR);
    EXPECT_FALSE(soundHasScheme("quiet"));
    EXPECT_TRUE(os2::profileNames(System, "PM_SOUNDS_QUIET").empty());
    EXPECT_EQ(soundRemoveScheme("quiet"), ERROR_NO_DATA);
    EXPECT_EQ(soundApplyScheme(m_profile, "quiet"), ERROR_NO_DATA);
}

} // namespace
