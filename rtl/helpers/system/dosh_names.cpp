#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/paths.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view InvalidOnFat = "<>|+=:;,/[]\" ";
constexpr std::string_view InvalidInLongNames = "<>|:/\"";
/// A path may hold these, but the name of one file may not.
constexpr std::string_view PathCharacters = "*\\";

constexpr std::size_t FatBaseLength = 8;
constexpr std::size_t FatExtensionLength = 3;

bool isInvalid(char character, bool fat)
{
    return (fat ? InvalidOnFat : InvalidInLongNames).find(character) != std::string_view::npos;
}

APIRET checkComponent(std::string_view name, bool fat)
{
    std::size_t dot = name.npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (isInvalid(name[i], fat))
            return ERROR_INVALID_NAME;
        if (!fat)
            continue;
        if (name[i] == '.') {
            // Only the dot that ends a base name of full length may stand behind it.
            if (i > FatBaseLength || (i == FatBaseLength && dot != name.npos))
                return ERROR_FILENAME_EXCED_RANGE;
            dot = i;
        } else if (dot != name.npos && i - dot > FatExtensionLength) {
            return ERROR_FILENAME_EXCED_RANGE;
        }
    }
    return fat && dot == name.npos && name.size() > FatBaseLength ? ERROR_FILENAME_EXCED_RANGE : NO_ERROR;
}

APIRET checkComponents(std::string_view path, bool fat)
{
    for (std::size_t start = 0; start < path.size();) {
        const auto end = std::min(path.find('\\', start), path.size());
        if (const APIRET error = checkComponent(path.substr(start, end - start), fat))
            return error;
        start = end + 1;
    }
    return NO_ERROR;
}

} // namespace

PCSZ doshGetExtension(PCSZ path)
{
    if (!path)
        return nullptr;
    const auto last = std::string_view(path).find_last_of(".\\/");
    return last != std::string_view::npos && path[last] == '.' ? path + last + 1 : nullptr;
}

APIRET doshIsValidFileName(PCSZ name, BOOL fullyQualified)
{
    if (!name)
        return ERROR_INVALID_PARAMETER;
    std::string path = name;
    if (fullyQualified && path.find(":\\") != 1)
        return ERROR_CURRENT_DIRECTORY;

    if (os2::driveNumber(path[0]) && path[1] == ':') {
        if (doshQueryDiskFree(os2::driveNumber(path[0])) < 0)
            return ERROR_INVALID_DRIVE;
    } else {
        ULONG drive;
        if (const APIRET error = DosQueryCurrentDisk(&drive, nullptr))
            return error;
        path.insert(0, {os2::driveLetter(drive), ':'});
    }
    if (path.size() >= CCHMAXPATH)
        return ERROR_FILENAME_EXCED_RANGE;
    return checkComponents(std::string_view(path).substr(2), doshIsFATDrive(path.c_str()));
}

BOOL doshMakeRealName(PSZ target, PCSZ source, CHAR replacement, BOOL fat)
{
    std::string name = source;
    const auto baseLength = std::min(name.find('.'), name.size());
    if (fat)
        name = name.substr(0, baseLength + 1 + FatExtensionLength);

    bool replaced = false;
    for (char& character : name) {
        if (isInvalid(character, fat) || PathCharacters.find(character) != PathCharacters.npos) {
            character = replacement;
            replaced = true;
        }
    }
    if (fat)
        name = os2::upperCase(name.substr(0, std::min(baseLength, FatBaseLength)) + name.substr(baseLength));
    std::strcpy(target, name.c_str());
    return replaced;
}
