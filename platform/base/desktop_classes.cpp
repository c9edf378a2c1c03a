#include "platform/base/desktop_record.h"
#include "platform/base/search_path.h"

#include <os2/desktop.h>
#include <os2/profiles.h>

#include <algorithm>
#include <cstring>

using namespace os2;

namespace {

/// Each class is a key, whose text is its module.
constexpr PCSZ Classes = "PM_Workplace:Classes";
/// Each replaced class is a key, whose data is a list of names.
constexpr PCSZ Replacements = "PM_Workplace:ReplaceList";

constexpr PCSZ UsualClasses[] = {
    "WPObject",  "WPAbstract", "WPFileSystem", "WPTransient", "WPDataFile",     "WPProgramFile", "WPCommandFile",
    "WPFolder",  "WPDesktop",  "WPStartup",    "WPTemplates", "WPDrives",       "WPRootFolder",  "WPDisk",
    "WPProgram", "WPShadow",   "WPBitmap",     "WPIcon",      "WPPointer",      "WPUrl",         "WPUrlFolder",
    "WPSystem",  "WPClock",    "WPCountry",    "WPKeyboard",  "WPMouse",        "WPSound",       "WPPrinter",
    "WPSpool",   "WPShredder", "WPLaunchPad",  "WPPalette",   "WPColorPalette", "WPFontPalette", "WPSchemePalette",
};
constexpr char UsualModule[] = "PMWP";

bool storeReplacements(PCSZ className, const std::vector<std::string>& names)
{
    std::string list;
    for (const auto& name : names)
        list.append(name).push_back('\0');
    return PrfWriteProfileData(HINI_SYSTEMPROFILE, Replacements, className, list.empty() ? nullptr : list.c_str(),
                               static_cast<ULONG>(list.size() + 1));
}

} // namespace

bool host::isRegisteredClass(PCSZ name)
{
    return name && profileData(HINI_SYSTEMPROFILE, Classes, name);
}

ProfileContent host::initialSystemProfile()
{
    ProfileContent content;
    for (const PCSZ name : UsualClasses)
        content[Classes][name].assign(UsualModule, sizeof UsualModule);
    return content;
}

std::vector<std::string> os2::classReplacements(PCSZ className)
{
    return splitNames(profileData(HINI_SYSTEMPROFILE, Replacements, className).value_or(""));
}

BOOL WinEnumObjectClasses(OBJCLASS* buffer, ULONG* size)
{
    const auto names = profileNames(HINI_SYSTEMPROFILE, Classes);
    if (!size || names.empty())
        return FALSE;
    std::string texts;
    for (const auto& name : names)
        texts += name + '\0' + profileString(HINI_SYSTEMPROFILE, Classes, name.c_str()) + '\0';

    const ULONG room = std::exchange(*size, static_cast<ULONG>(names.size() * sizeof(OBJCLASS) + texts.size()));
    if (!buffer || room < *size)
        return !buffer;

    PSZ text = reinterpret_cast<PSZ>(buffer + names.size());
    texts.copy(text, texts.size());
    const auto nextText = [&text] { return std::exchange(text, text + std::strlen(text) + 1); };
    for (std::size_t i = 0; i < names.size(); ++i)
        buffer[i] = {i + 1 < names.size() ? &buffer[i + 1] : nullptr, nextText(), nextText()};
    return TRUE;
}

BOOL WinRegisterObjectClass(PCSZ className, PCSZ module)
{
    return className && module && host::findModule(module) &&
           PrfWriteProfileString(HINI_SYSTEMPROFILE, Classes, className, module);
}

BOOL WinDeregisterObjectClass(PCSZ className)
{
    ProfileUpdate update(HINI_SYSTEMPROFILE);
    return host::isRegisteredClass(className) &&
           PrfWriteProfileString(HINI_SYSTEMPROFILE, Classes, className, nullptr) && update.commit() == NO_ERROR;
}

BOOL WinReplaceObjectClass(PCSZ oldClass, PCSZ newClass, BOOL replace)
{
    if (!oldClass || !newClass || std::strcmp(oldClass, newClass) == 0)
        return FALSE;

    ProfileUpdate update(HINI_SYSTEMPROFILE);
    auto names = classReplacements(oldClass);
    if (replace) {
        if (!host::isRegisteredClass(oldClass) || !host::isRegisteredClass(newClass))
            return FALSE;
        if (std::ranges::find(names, newClass) == names.end())
            names.emplace_back(newClass);
    } else if (std::erase(names, newClass) == 0) {
        return FALSE;
    }
    return storeReplacements(oldClass, names) && update.commit() == NO_ERROR;
}
