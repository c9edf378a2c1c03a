#include <os2/console.h>
#include <os2/environment.h>
#include <os2/paths.h>
#include <os2/programs.h>

#include "platform/rexx/exits.h"

namespace regina {
namespace {

LONG answer(RXSTRING& result, std::string_view text)
{
    return setResult(result, text) ? RXEXIT_HANDLED : RXEXIT_RAISE_ERROR;
}

APIRET runCommand(RXSTRING* command, USHORT* flags, RXSTRING* returnCode) noexcept
{
    RESULTCODES codes{};
    const auto error = DosExecPgm(os2::CommandProcessor, "/c " + std::string(textOf(*command)), &codes);
    *flags = error ? RXSUBCOM_FAILURE : codes.codeResult ? RXSUBCOM_ERROR : RXSUBCOM_OK;
    setResult(*returnCode, std::to_string(error ? error : codes.codeResult));
    return RXSUBCOM_OK;
}

LONG useConsole(LONG subfunction, RXSTRING& line)
{
    if (subfunction == RXSIOTRD || subfunction == RXSIODTR)
        return answer(line, "");
    if (subfunction != RXSIOSAY && subfunction != RXSIOTRC)
        return RXEXIT_NOT_HANDLED;
    (subfunction == RXSIOSAY ? os2::print : os2::printError)(std::string(textOf(line)) + '\n');
    return RXEXIT_HANDLED;
}

LONG getVariable(RXENVGET_PARM& variable)
{
    std::string value;
    DosScanEnv(textOf(variable.rxenv_name), value);
    return answer(variable.rxenv_value, value);
}

LONG setVariable(const RXENVSET_PARM& variable)
{
    const auto error = os2::setEnvironment(textOf(variable.rxenv_name), textOf(variable.rxenv_value));
    return error ? RXEXIT_RAISE_ERROR : RXEXIT_HANDLED;
}

LONG getDirectory(RXCWDGET_PARM& directory)
{
    std::string path;
    os2::fullPath(".", path);
    return answer(directory.rxcwd_value, path);
}

/// A directory that is not there changes nothing, which the program sees from the result of DIRECTORY.
LONG setDirectory(const RXCWDSET_PARM& directory)
{
    std::string path;
    if (os2::fullPath(textOf(directory.rxcwd_value), path) == NO_ERROR && DosSetCurrentDir(path.c_str()) == NO_ERROR)
        DosSetDefaultDisk(path.front() - 'A' + 1);
    return RXEXIT_HANDLED;
}

template <class Parameters>
Parameters& as(PEXIT block)
{
    return *reinterpret_cast<Parameters*>(block);
}

LONG handleExit(LONG function, LONG subfunction, PEXIT block) noexcept
{
    if (function == RXSIO)
        return useConsole(subfunction, as<RXSTRING>(block));
    switch (subfunction) {
    case RXENVGET: return getVariable(as<RXENVGET_PARM>(block));
    case RXENVSET: return setVariable(as<RXENVSET_PARM>(block));
    case RXCWDGET: return getDirectory(as<RXCWDGET_PARM>(block));
    case RXCWDSET: return setDirectory(as<RXCWDSET_PARM>(block));
    }
    return RXEXIT_NOT_HANDLED;
}

} // namespace

RXSYSEXIT* systemExits()
{
    static char name[] = "SYSTEMEXITS";
    static RXSYSEXIT exits[] = {{name, RXSIO}, {name, RXENV}, {nullptr, RXENDLST}};
    RexxRegisterSubcomExe(CommandEnvironment, runCommand, nullptr);
    RexxRegisterExitExe(name, handleExit, nullptr);
    return exits;
}

} // namespace regina
