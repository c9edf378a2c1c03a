// Programs and processes, and the reading of stored items.

#include "installer/config/bs_config.h"

#include "rtl/helpers/system/dosh.h"

namespace {

template <class Item>
ULONG parseEach(BSConfigList& list, const BSDataBlock& block)
{
    const auto entries = block.strings();
    for (const BSString& entry : entries)
        list.push_back(std::make_unique<Item>(entry.c_str()));
    return entries.size();
}

/// Takes one keyword off the front and gives its flag; 0 when there is none. A keyword is a word of its own, so
/// CONFIGSYSX.CMD is a program. A quoted value may run over lines, so any blank separates words.
ULONG takeExecuteKeyword(std::string_view& text)
{
    constexpr std::pair<std::string_view, ULONG> Keywords[] = {
        {"CONFIGSYS", BSConfigBase::ConfigSys},
        {"REGISTERCLASS", BSConfigBase::RegisterClass},
        {"CREATEOBJECT", BSConfigBase::CreateObject},
    };
    constexpr std::string_view Blanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    for (const auto& [keyword, flag] : Keywords) {
        if (!text.starts_with(keyword))
            continue;
        const std::string_view behind = text.substr(keyword.size());
        if (behind.empty() || Blanks.find(behind.front()) != Blanks.npos || behind.starts_with('|')) {
            text = behind;
            return flag;
        }
    }
    return 0;
}

} // namespace

BSExecute::BSExecute(PCSZ value) : BSConfigBase(Execute)
{
    const BSString whole = value;
    std::string_view rest = whole;
    while (const ULONG flag = takeExecuteKeyword(rest))
        ulExecuteFlags |= flag;

    const std::size_t bar = rest.find('|');
    pszExecutable = trimLeft(bar == rest.npos ? std::string_view(whole) : rest.substr(bar + 1));
    // A quoted value may run over lines, and the command processor would be given an empty line.
    if (isBlank(pszExecutable))
        throw BSConfigExcpt(cfg::NoProgram, whole);
}

APIRET BSExecute::execute(const std::function<void(PID)>& started) const
{
    const std::string parameters = "/c " + pszExecutable;
    // The program's exit code is not looked at.
    if (RESULTCODES result; const APIRET rc = doshRunSession("cmd.exe", parameters.c_str(), &result, started))
        throw BSConfigExcpt(cfg::ProgramNotStarted, rc);
    return NO_ERROR;
}

BSKillProcess::BSKillProcess(PCSZ value) : BSConfigBase(KillProcess)
{
    if (!value || isBlank(value))
        throw BSConfigExcpt(cfg::NoProcessName);
    pszProcessName = value;
}

ULONG parseConfigSysDone(BSConfigList& list, const BSDataBlock& log)
{
    const auto entries = log.strings();
    for (const BSString& entry : entries)
        list.push_back(BSConfigSys::undoing(entry));
    return entries.size();
}

ULONG parseRegisterDone(BSConfigList& list, const BSDataBlock& log)
{
    return parseEach<BSDeregisterClass>(list, log);
}

ULONG parseReplaceDone(BSConfigList& list, const BSDataBlock& log)
{
    return parseEach<BSUnreplaceClass>(list, log);
}

ULONG parseWPSObjectDone(BSConfigList& list, const BSDataBlock& log)
{
    return parseEach<BSDeleteWPSObject>(list, log);
}

ULONG parseProfileEntries(BSConfigList& list, const BSDataBlock& entries)
{
    return parseEach<BSClearProfile>(list, entries);
}

ULONG parseKillProcessAttrs(BSConfigList& list, const BSDataBlock& attributes)
{
    // The database of an earlier installer may hold a blank name; it names no process and must not spoil the entry.
    ULONG count = 0;
    for (const BSString& name : attributes.strings())
        if (!isBlank(name)) {
            list.push_back(std::make_unique<BSKillProcess>(name.c_str()));
            ++count;
        }
    return count;
}
