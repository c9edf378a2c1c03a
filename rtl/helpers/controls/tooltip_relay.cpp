#include "rtl/helpers/controls/tooltip_relay.h"

#include "rtl/helpers/controls/cctl_tooltip.h"

#include <map>
#include <set>

namespace {

/// A window is subclassed once and stays so: another procedure may have been put on top of ours.
struct SubclassedTool {
    PFNWP oldProcedure;
    std::multiset<HWND> tooltips;
};

std::map<HWND, SubclassedTool> G_subclassedTools;

bool isRelayed(ULONG msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP: return true;
    default: return false;
    }
}

} // namespace

void tooltip::startRelaying(HWND hwndTool, HWND hwndTooltip)
{
    if (!G_subclassedTools.contains(hwndTool)) {
        const PFNWP oldProcedure = WinSubclassWindow(hwndTool, ctl_fnwpSubclassedTool);
        if (!oldProcedure)
            return;
        G_subclassedTools[hwndTool].oldProcedure = oldProcedure;
    }
    G_subclassedTools[hwndTool].tooltips.insert(hwndTooltip);
}

void tooltip::stopRelaying(HWND hwndTool, HWND hwndTooltip)
{
    if (const auto tool = G_subclassedTools.find(hwndTool); tool != G_subclassedTools.end())
        tool->second.tooltips.extract(hwndTooltip);
}

MRESULT ctl_fnwpSubclassedTool(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto tool = G_subclassedTools.find(hwnd);
    if (tool == G_subclassedTools.end())
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const PFNWP oldProcedure = tool->second.oldProcedure;

    if (isRelayed(msg)) {
        const TOOLEVENT event{hwnd, msg, mp1, mp2};
        for (const HWND hwndTooltip : std::set(tool->second.tooltips.begin(), tool->second.tooltips.end()))
            WinSendMsg(hwndTooltip, TTM_RELAYEVENT, 0, MPFROMP(&event));
    }
    const MRESULT result = oldProcedure(hwnd, msg, mp1, mp2);
    if (msg == WM_DESTROY)
        G_subclassedTools.erase(hwnd);
    return result;
}
