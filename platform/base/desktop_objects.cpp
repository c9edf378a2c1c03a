#include "platform/base/desktop_record.h"

#include <os2/bytes.h>
#include <os2/codepages.h>
#include <os2/desktop.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/profiles.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace os2;

namespace {

/// Each id is a key, whose data is the handle.
constexpr PCSZ Ids = "PM_Workplace:Location";
/// Each handle is a key in hexadecimal, whose data is the class, title, setup and location, each with its NUL.
constexpr PCSZ Objects = "PM_Workplace:Objects";

/// The handles behind these belong to files.
constexpr HOBJECT FirstHandle = 0x20001;
constexpr HOBJECT LastHandle = 0x2FFFF;

constexpr PCSZ IdKeyword = "OBJECTID";

constexpr struct UsualFolder {
    PCSZ id, className, title, location;
} UsualFolders[] = {
    {"<WP_DESKTOP>", "WPDesktop", "Desktop", "C:\\"},
    {"<WP_NOWHERE>", "WPFolder", "Nowhere", "C:\\"},
    {"<WP_OS2SYS>", "WPFolder", "OS/2 System", "<WP_DESKTOP>"},
    {"<WP_INFO>", "WPFolder", "Information", "<WP_DESKTOP>"},
    {"<WP_TEMPS>", "WPTemplates", "Templates", "<WP_DESKTOP>"},
    {"<WP_CONFIG>", "WPFolder", "System Setup", "<WP_OS2SYS>"},
    {"<WP_START>", "WPStartup", "Startup", "<WP_OS2SYS>"},
    {"<WP_DRIVES>", "WPDrives", "Drives", "<WP_OS2SYS>"},
    {"<WP_DRIVERS>", "WPFolder", "Drivers", "<WP_OS2SYS>"},
    {"<WP_PROMPTS>", "WPFolder", "Command Prompts", "<WP_OS2SYS>"},
    {"<WP_TOOLS>", "WPFolder", "Productivity", "<WP_OS2SYS>"},
    {"<WP_GAMES>", "WPFolder", "Games", "<WP_OS2SYS>"},
};

/// The "KEYWORD=value" parts of a setup. A '^' takes the meaning from a semicolon behind it.
std::vector<std::string> settingsOf(std::string_view setup)
{
    std::vector<std::string> settings(1);
    for (const char character : setup) {
        if (character == ';' && !settings.back().ends_with('^'))
            settings.emplace_back();
        else if (character != ' ' || !settings.back().empty())
            settings.back() += character;
    }
    std::erase(settings, "");
    return settings;
}

std::string keywordOf(std::string_view setting)
{
    return upperCase(setting.substr(0, setting.find('=')));
}

/// With its angle brackets; empty when the setup gives none.
std::string idIn(std::string_view setup)
{
    for (const auto& setting : settingsOf(setup)) {
        const auto open = setting.find('<');
        const auto close = setting.find('>', open);
        if (keywordOf(setting) == IdKeyword && close != setting.npos)
            return setting.substr(open, close + 1 - open);
    }
    return {};
}

std::string mergedSetup(std::string_view setup, std::string_view additions)
{
    NamedList<std::string> settings;
    for (const auto source : {setup, additions})
        for (const auto& setting : settingsOf(source))
            settings[keywordOf(setting)] = setting;
    std::string merged;
    for (const auto& [keyword, setting] : settings)
        merged += setting + ';';
    return merged;
}

std::string keyOf(HOBJECT handle)
{
    return format("%X", handle);
}

std::string dataOf(const DesktopObject& object)
{
    return object.className + '\0' + object.title + '\0' + object.setup + '\0' + object.location + '\0';
}

bool put(PCSZ application, const std::string& key, const std::string& data)
{
    return PrfWriteProfileData(HINI_USERPROFILE, application, key.c_str(), data.data(),
                               static_cast<ULONG>(data.size()));
}

bool drop(PCSZ application, const std::string& key)
{
    return PrfWriteProfileData(HINI_USERPROFILE, application, key.c_str(), nullptr, 0);
}

bool store(HOBJECT handle, const DesktopObject& object)
{
    const std::string id = idIn(object.setup);
    return put(Objects, keyOf(handle), dataOf(object)) && (id.empty() || put(Ids, id, bytesOf(handle)));
}

using ObjectMap = std::map<HOBJECT, DesktopObject>;

ObjectMap allObjects()
{
    ObjectMap objects;
    for (const auto& key : profileNames(HINI_USERPROFILE, Objects)) {
        const auto handle = static_cast<HOBJECT>(std::strtoul(key.c_str(), nullptr, 16));
        if (auto object = desktopObject(handle))
            objects.emplace(handle, std::move(*object));
    }
    return objects;
}

HOBJECT findSame(const ObjectMap& objects, const DesktopObject& wanted)
{
    const std::string id = idIn(wanted.setup);
    const auto same = std::ranges::find_if(objects, [&](const auto& entry) {
        const DesktopObject& object = entry.second;
        return idIn(object.setup) == id &&
               (!id.empty() || (object.className == wanted.className && object.title == wanted.title &&
                                object.location == wanted.location));
    });
    return same == objects.end() ? NULLHANDLE : same->first;
}

HOBJECT freeHandle(const ObjectMap& objects)
{
    const HOBJECT next = objects.empty() ? FirstHandle : std::max(FirstHandle, objects.rbegin()->first + 1);
    return next <= LastHandle ? next : NULLHANDLE;
}

bool isLocation(const std::string& location)
{
    if (location.starts_with('<'))
        return WinQueryObject(location.c_str()) != NULLHANDLE;
    FILESTATUS status;
    return location.find(':') == 1 && DosQueryPathInfo(location.c_str(), &status) == NO_ERROR &&
           (status.attributes & FILE_DIRECTORY);
}

/// Whether the location is the folder or lies somewhere in it.
bool isWithin(std::string location, HOBJECT folder, const ObjectMap& objects)
{
    // The depth is bounded because anyone can write to the record.
    for (std::size_t depth = 0; depth < objects.size(); ++depth) {
        const auto parent = objects.find(WinQueryObject(location.c_str()));
        if (parent == objects.end())
            return false;
        if (parent->first == folder)
            return true;
        location = parent->second.location;
    }
    return true;
}

bool emptyFolder(const std::string& id, const std::string& folderLocation)
{
    for (auto& [handle, object] : allObjects()) {
        if (object.location != id)
            continue;
        object.location = folderLocation;
        if (!(idIn(object.setup).empty() ? drop(Objects, keyOf(handle)) : store(handle, object)))
            return false;
    }
    return true;
}

} // namespace

ProfileContent host::initialUserProfile()
{
    ProfileContent content;
    HOBJECT handle = FirstHandle;
    for (const auto& [id, className, title, location] : UsualFolders) {
        content[Ids][id] = bytesOf(handle);
        content[Objects][keyOf(handle++)] = dataOf({className, title, format("%s=%s;", IdKeyword, id), location});
    }
    return content;
}

std::optional<DesktopObject> os2::desktopObject(HOBJECT object)
{
    const std::string data = profileData(HINI_USERPROFILE, Objects, keyOf(object).c_str()).value_or("");
    ByteReader reader(data);
    const auto text = [&reader] { return std::string(reader.text()); };
    DesktopObject result{text(), text(), text(), text()};
    return reader.ok() ? std::optional(std::move(result)) : std::nullopt;
}

HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setup, PCSZ location, ULONG flags)
{
    if (!title || !*title || !location || (flags != CO_REPLACEIFEXISTS && flags != CO_UPDATEIFEXISTS) ||
        !host::isRegisteredClass(className))
        return NULLHANDLE;

    ProfileUpdate update(HINI_USERPROFILE);
    if (!isLocation(location))
        return NULLHANDLE;
    const ObjectMap objects = allObjects();
    DesktopObject object{className, title, setup ? setup : "", location};
    HOBJECT handle = findSame(objects, object);
    if (!handle) {
        handle = freeHandle(objects);
    } else if (flags == CO_UPDATEIFEXISTS) {
        const DesktopObject& old = objects.at(handle);
        object = {old.className, title, mergedSetup(old.setup, object.setup), old.location};
    } else if (isWithin(location, handle, objects)) {
        return NULLHANDLE;
    }
    return handle && store(handle, object) && update.commit() == NO_ERROR ? handle : NULLHANDLE;
}

HOBJECT WinQueryObject(PCSZ id)
{
    return id ? ByteReader(profileData(HINI_USERPROFILE, Ids, id).value_or("")).read<HOBJECT>() : NULLHANDLE;
}

BOOL WinSetObjectData(HOBJECT handle, PCSZ setup)
{
    ProfileUpdate update(HINI_USERPROFILE);
    auto object = desktopObject(handle);
    if (!object || !setup)
        return FALSE;
    const std::string id = idIn(object->setup);
    object->setup = mergedSetup(object->setup, setup);
    return idIn(object->setup) == id && store(handle, *object) && update.commit() == NO_ERROR;
}

BOOL WinDestroyObject(HOBJECT handle)
{
    ProfileUpdate update(HINI_USERPROFILE);
    const auto object = desktopObject(handle);
    if (!object)
        return FALSE;
    const std::string id = idIn(object->setup);
    if (std::ranges::any_of(UsualFolders, [&id](const UsualFolder& folder) { return folder.id == id; }))
        return FALSE;
    if (!id.empty() && !(emptyFolder(id, object->location) && drop(Ids, id)))
        return FALSE;
    return drop(Objects, keyOf(handle)) && update.commit() == NO_ERROR;
}
