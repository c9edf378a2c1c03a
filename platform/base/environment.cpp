#include <os2/environment.h>

#include "platform/base/environment_block.h"
#include "platform/base/handle_table.h"

#include <os2/codepages.h>
#include <os2/paths.h>

#include <unistd.h>

// The variables stay in the host's environment, where the REXX interpreter sees them too.

namespace os2 {
namespace {

struct EnvironmentMutex : std::mutex {};

APIRET convertValue(std::string_view name, std::string_view utf8, std::string& value)
{
    if (name == "TEMP" && !utf8.empty())
        return pathFromUser(utf8, value);
    value = CodePage::system().fromUtf8Lossy(utf8);
    return NO_ERROR;
}

} // namespace

std::vector<std::string> host::environmentEntries()
{
    const std::lock_guard lock(host::processWide<EnvironmentMutex>());
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

APIRET setEnvironment(std::string_view name, std::string_view value)
{
    const std::string hostName = CodePage::system().toUtf8(name);
    const std::string hostValue = CodePage::system().toUtf8(value);

    const std::lock_guard lock(host::processWide<EnvironmentMutex>());
    if ((value.empty() ? unsetenv(hostName.c_str()) : setenv(hostName.c_str(), hostValue.c_str(), 1)) == 0)
        return NO_ERROR;
    return errno == EINVAL ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY;
}

std::vector<std::string> environment()
{
    std::vector<std::string> entries;
    for (const auto& entry : host::environmentEntries()) {
        const auto equals = entry.find('=');
        const std::string name = CodePage::system().fromUtf8Lossy(entry.substr(0, equals));
        if (std::string value; equals != entry.npos && convertValue(name, entry.substr(equals + 1), value) == NO_ERROR)
            entries.push_back(name + '=' + value);
    }
    return entries;
}

} // namespace os2

APIRET DosScanEnv(std::string_view name, std::string& value)
{
    const std::string start = os2::CodePage::system().toUtf8(name) + '=';
    for (const auto& entry : os2::host::environmentEntries())
        if (entry.starts_with(start))
            return os2::convertValue(name, entry.substr(start.size()), value);
    return ERROR_ENVVAR_NOT_FOUND;
}
