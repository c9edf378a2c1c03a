#pragma once

#include "tests/platform/controls/ids.h"
#include "tests/support/controls.h"

#include <os2/controls.h>

/// A sample dialog that notes what its controls and menus tell it.
class SampleDialog : public test::WindowTest {
protected:
    /// The control's id and the code of a notification; for any other message, mp1 and the message.
    using Event = std::pair<ULONG, ULONG>;
    using Events = std::vector<Event>;

    explicit SampleDialog(ULONG id = id::Gallery)
        : m_dialog(WinLoadDlg(HWND_DESKTOP, NULLHANDLE, procedure, NULLHANDLE, id, nullptr))
    {
        WinShowWindow(m_dialog, TRUE);
        events();
    }

    /// Those since the last call.
    static Events events()
    {
        test::dispatchMessages();
        return std::exchange(s_events, {});
    }

    /// The same for one control, by their codes.
    static std::vector<ULONG> codesFrom(ULONG id)
    {
        std::vector<ULONG> codes;
        for (const auto& [source, code] : events())
            if (source == id)
                codes.push_back(code);
        return codes;
    }

    MRESULT send(ULONG id, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0)
    {
        return WinSendMsg(m_dialog[id], msg, mp1, mp2);
    }

    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        switch (msg) {
        case WM_CONTROL: s_events.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)); return 0;
        case WM_HSCROLL: s_events.emplace_back(mp1, mp2); return 0;
        case WM_COMMAND:
        case WM_MENUEND: s_events.emplace_back(mp1, msg); return 0;
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
        }
    }

    test::Window m_dialog;

private:
    static inline Events s_events;
};

using Codes = std::vector<ULONG>;
using Texts = std::vector<std::string>;
