#include "rtl/helpers/system/sound.h"

#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/environment.h>
#include <os2/format.h>
#include <os2/system.h>
#include <os2/windows.h>

#include <algorithm>
#include <charconv>

namespace {

constexpr PCSZ Sounds = "MMPM2_AlarmSounds";
constexpr PCSZ Settings = "MMPM2_AlarmSoundsData";
constexpr PCSZ Schemes = "PM_SOUND_SCHEMES_LIST";
constexpr PCSZ SchemePrefix = "PM_SOUNDS_";
constexpr std::size_t MaxSchemeName = 47;
constexpr std::size_t ShortestEntry = 4;
constexpr ULONG FullVolume = 100;

/// Leaves the number as it is when the text does not begin with one that fits.
template <class Number>
bool readNumber(std::string_view text, Number& number)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
}

template <class T>
void give(T* result, const T& value)
{
    if (result)
        *result = value;
}

struct Sound {
    std::string description;
    std::string file;
    ULONG volume = FullVolume;

    bool read(HINI multimedia, const std::string& key)
    {
        const std::string entry = os2::profileString(multimedia, Sounds, key.c_str());
        return soundSplitEntry(entry.c_str(), &description, &file, &volume) > 0;
    }
};

/// Runs `work` on the multimedia profile.
template <class Work>
BOOL withProfile(Work work)
{
    const HINI multimedia = soundOpenProfile();
    if (multimedia == NULLHANDLE)
        return FALSE;
    const BOOL result = work(multimedia);
    PrfCloseProfile(multimedia);
    return result;
}

/// Empty when the scheme is not listed.
std::string applicationOf(PCSZ scheme)
{
    return scheme ? os2::profileString(HINI_SYSTEMPROFILE, Schemes, scheme) : "";
}

/// Ends a group of writes; if one of them failed, none is kept.
APIRET finish(os2::ProfileUpdate& update, bool written)
{
    return written ? update.commit() : ERROR_WRITE_FAULT;
}

} // namespace

ULONG soundSplitEntry(PCSZ entry, std::string* description, std::string* file, ULONG* volume)
{
    enum Parts : ULONG { None, FileOnly, WithDescription, WithVolume };

    std::string_view rest = entry ? entry : "";
    const auto fileEnd = rest.find('#');
    if (fileEnd == rest.npos)
        return None;
    give(file, std::string(rest.substr(0, fileEnd)));
    rest.remove_prefix(fileEnd + 1);
    if (rest.empty())
        return FileOnly;

    const auto descriptionEnd = rest.find('#');
    give(description, std::string(rest.substr(0, descriptionEnd)));
    ULONG number = 0;
    if (descriptionEnd == rest.npos || !readNumber(rest.substr(descriptionEnd + 1), number))
        return WithDescription;
    give(volume, number);
    return WithVolume;
}

HINI soundOpenProfile()
{
    std::string base;
    if (DosScanEnv("MMBASE", base) != NO_ERROR)
        base = os2::format("%c:\\MMOS2", doshQueryBootDrive());
    return PrfOpenProfile((base.substr(0, base.find(';')) + "\\MMPM.INI").c_str());
}

BOOL soundGetAlarm(HAB, USHORT index, std::string* description, std::string* file, ULONG* volume)
{
    return withProfile([&](HINI multimedia) {
        const std::string entry = os2::profileString(multimedia, Sounds, std::to_string(index).c_str());
        if (os2::profileString(multimedia, Settings, "EnableSounds", "TRUE") != "TRUE" || entry.size() < ShortestEntry)
            return FALSE;
        soundSplitEntry(entry.c_str(), description, file, volume);
        if (volume && os2::profileString(multimedia, Settings, "ApplyVolumeToAll", "FALSE") != "FALSE")
            readNumber(os2::profileString(multimedia, Settings, "Volume", "100"), *volume);
        return TRUE;
    });
}

BOOL soundPutAlarm(HINI multimedia, USHORT index, PCSZ description, PCSZ file, ULONG volume)
{
    const std::string entry = description ? os2::format("%s#%s#%u", file ? file : "", description, volume) : "";
    const BOOL written =
        PrfWriteProfileString(multimedia, Sounds, std::to_string(index).c_str(), description ? entry.c_str() : nullptr);
    if (written && index < WA_EVENT_COUNT)
        WinAlarm(WA_FIRST_EVENT + index);
    return written;
}

BOOL soundSetAlarm(HAB, USHORT index, PCSZ description, PCSZ file, ULONG volume)
{
    return withProfile([&](HINI multimedia) { return soundPutAlarm(multimedia, index, description, file, volume); });
}

BOOL soundHasScheme(PCSZ scheme)
{
    return !applicationOf(scheme).empty();
}

APIRET soundSaveScheme(HINI multimedia, PCSZ scheme)
{
    if (multimedia == NULLHANDLE)
        return ERROR_INVALID_HANDLE;
    if (!scheme || !*scheme)
        return ERROR_INVALID_PARAMETER;
    const auto keys = os2::profileNames(multimedia, Sounds);
    if (keys.empty())
        return ERROR_NO_DATA;

    const std::string application = SchemePrefix + os2::upperCase(scheme).substr(0, MaxSchemeName);
    os2::ProfileUpdate update(HINI_SYSTEMPROFILE);
    // An earlier scheme of this name may have sounds that are gone by now.
    bool written = PrfWriteProfileData(HINI_SYSTEMPROFILE, application.c_str(), nullptr, nullptr, 0);
    for (const std::string& key : keys)
        if (Sound sound; written && sound.read(multimedia, key)) {
            const std::string data = sound.file + '\0' + std::to_string(sound.volume) + '\0';
            written = PrfWriteProfileData(HINI_SYSTEMPROFILE, application.c_str(), key.c_str(), data.data(),
                                          static_cast<ULONG>(data.size()));
        }
    return finish(update, written && PrfWriteProfileString(HINI_SYSTEMPROFILE, Schemes, scheme, application.c_str()));
}

APIRET soundApplyScheme(HINI multimedia, PCSZ scheme)
{
    if (multimedia == NULLHANDLE)
        return ERROR_INVALID_HANDLE;
    const std::string application = applicationOf(scheme);
    if (application.empty())
        return ERROR_NO_DATA;
    const auto keys = os2::profileNames(multimedia, Sounds);
    if (keys.empty())
        return ERROR_BAD_FORMAT;

    for (const std::string& key : keys) {
        const auto stored = os2::profileData(HINI_SYSTEMPROFILE, application.c_str(), key.c_str());
        USHORT index = 0;
        if (!stored || !readNumber(key, index) || key != std::to_string(index))
            continue;
        Sound sound;
        sound.read(multimedia, key);
        if (const auto fileEnd = stored->find('\0'); fileEnd != stored->npos)
            readNumber(stored->substr(fileEnd + 1), sound.volume);
        if (!soundPutAlarm(multimedia, index, sound.description.c_str(), stored->c_str(), sound.volume))
            return ERROR_WRITE_FAULT;
    }
    return NO_ERROR;
}

APIRET soundRemoveScheme(PCSZ scheme)
{
    const std::string application = applicationOf(scheme);
    if (application.empty())
        return ERROR_NO_DATA;
    os2::ProfileUpdate update(HINI_SYSTEMPROFILE);
    return finish(update, PrfWriteProfileData(HINI_SYSTEMPROFILE, application.c_str(), nullptr, nullptr, 0) &&
                              PrfWriteProfileData(HINI_SYSTEMPROFILE, Schemes, scheme, nullptr, 0));
}
