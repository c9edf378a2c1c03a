#include <os2/rexx.h>

#include "platform/base/handle_table.h"
#include "platform/rexx/exits.h"

#include <os2/codepages.h>

#include <signal.h>

#include <array>
#include <map>
#include <span>

namespace {

/// Without this, a call of an unknown function is run as a command of the host's shell and counts as a success.
constexpr std::string_view Prologue = "options noext_commands_as_funcs;";

/// Regina puts its own handlers on these signals and leaves them there.
class KeptSignals {
public:
    KeptSignals()
    {
        for (std::size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], nullptr, &m_actions[i]);
    }
    KeptSignals(const KeptSignals&) = delete;
    ~KeptSignals()
    {
        for (std::size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], &m_actions[i], nullptr);
    }

private:
    static constexpr std::array Signals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, Signals.size()> m_actions{};
};

/// By upper-case name.
struct Functions : std::map<std::string, RexxFunctionHandler*> {};

Functions& functions()
{
    return os2::host::processWide<Functions>();
}

regina::APIRET callFunction(PCSZ name, regina::ULONG count, regina::RXSTRING* strings, PCSZ,
                            regina::RXSTRING* result) noexcept
{
    const auto function = functions().find(os2::upperCase(name));
    if (function == functions().end())
        return RXCALL_INVALID;

    std::vector<std::string> arguments;
    for (const auto& string : std::span(strings, count))
        arguments.emplace_back(regina::textOf(string));
    std::string text;
    if (function->second(arguments, text) != RXCALL_VALID)
        return RXCALL_INVALID;
    if (!regina::setResult(*result, text))
        regina::setResult(*result, "ERROR allocating memory for REXX return");
    return RXCALL_VALID;
}

} // namespace

APIRET RexxRegisterFunctionExe(PCSZ name, RexxFunctionHandler* handler)
{
    const KeptSignals signals;
    const std::string key = os2::upperCase(name);
    const auto rc = static_cast<APIRET>(regina::RexxRegisterFunctionExe(key.c_str(), callFunction));
    if (rc == RXFUNC_OK)
        functions()[key] = handler;
    return rc;
}

APIRET RexxDeregisterFunction(PCSZ name)
{
    const KeptSignals signals;
    const std::string key = os2::upperCase(name);
    functions().erase(key);
    return static_cast<APIRET>(regina::RexxDeregisterFunction(key.c_str()));
}

LONG RexxStart(PCSZ name, std::string_view program, std::string_view argument, std::string& result)
{
    const KeptSignals signals;
    const std::string source = std::string(Prologue).append(program);
    regina::RXSTRING inStorage[] = {regina::stringOf(source), {}};
    regina::RXSTRING arguments[] = {regina::stringOf(argument)};
    regina::RXSTRING returned{};
    short returnCode = 0;
    const auto rc = regina::RexxStart(std::ssize(arguments), arguments, name, inStorage, regina::CommandEnvironment,
                                      RXCOMMAND, regina::systemExits(), &returnCode, &returned);

    regina::take(inStorage[1]);
    result = regina::take(returned);
    return static_cast<LONG>(rc);
}
