/*
 * Starts a program as a host session from the caller's details and returns its process id. Absent
 * strings count as empty, and an empty program name becomes a command processor. When the session
 * ends, the callback given to the host posts the result to the window that asked.
 */
#include "platform/base/sessions.h"
#include "platform/pm/queue.h"
#include "platform/pm/window.h"

#include <os2/tasks.h>

using namespace os2;

namespace {

std::string_view textOrEmpty(PCSZ text)
{
    return text ? text : "";
}

// A bare name is tried in the startup directory first: EDIT.EXE with C:\TOOLS is looked for as
// C:\TOOLS\EDIT.EXE. If that finds nothing, the name goes on as it was given.
std::string programOf(const PROGDETAILS& details)
{
    const std::string name(textOrEmpty(details.pszExecutable));
    if (name.empty())
        return isDosProgram(details.progt.progc) ? DosCommandProcessor : CommandProcessor;
    std::string directory(textOrEmpty(details.pszStartupDir));
    if (directory.empty() || name.find_first_of("\\/:") != name.npos)
        return name;
    if (!directory.ends_with('\\'))
        directory += '\\';
    std::string path;
    return findProgram(directory + name, path) == NO_ERROR ? path : name;
}

// The block is a row of zero-terminated strings closed by an empty one. The + 1 steps over each
// terminator.
std::vector<std::string> variablesIn(PCSZ block)
{
    std::vector<std::string> variables;
    while (block && *block)
        block += variables.emplace_back(block).size() + 1;
    return variables;
}

} // namespace

HAPP WinStartApp(HWND notify, const PROGDETAILS* details)
{
    if (!details)
        return NULLHANDLE;
    // Holds the handle and looks the window up only at the end of the session, so a window
    // destroyed meanwhile gets no message.
    const auto tellEnd = [notify](const SESSIONEND& end) {
        if (const auto window = pm::findWindow(notify); window && window->queue())
            window->queue()->post({{notify, WM_APPTERMINATENOTIFY, end.sessionId, end.result.codeResult}});
    };
    const std::string program = programOf(*details);
    const host::Launch launch{.program = program,
                              .parameters = textOrEmpty(details->pszParameters),
                              .directory = textOrEmpty(details->pszStartupDir),
                              .variables = variablesIn(details->pszEnvironment)};
    PID id;
    return host::startSession(launch, tellEnd, id) == NO_ERROR ? id : NULLHANDLE;
}
