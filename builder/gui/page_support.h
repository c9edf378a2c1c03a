#pragma once
/// What the notebooks, their pages and the page dialogs share.

#include "builder/gui/dialog_helpers.h"
#include "builder/gui/notebooks.h"

/// The body of a dialog procedure. From WM_INITDLG to WM_DESTROY, word 0 holds a `State` made from the window and its
/// create parameter. What its `handle(msg, mp1, mp2)` answers with false goes to the default procedure.
template <class State, class Parameter = NOTEBOOKPARAM>
MRESULT dispatchTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        WinSetWindowPtr(hwnd, QWL_USER, new State(hwnd, *pointerFrom<Parameter>(mp2)));
        return FALSE;
    }
    State* const state = os2::windowData<State>(hwnd);
    if (msg == WM_DESTROY) {
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete state;
    } else if (state && state->handle(msg, mp1, mp2)) {
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/// Whether mp1 of WM_CONTROL, if it comes from a button, tells of a click.
constexpr bool isClick(MPARAM mp1)
{
    return SHORT2FROMMP(mp1) == BN_CLICKED || SHORT2FROMMP(mp1) == BN_DBLCLICKED;
}

/// Limits an entry field and fills it.
void setUpField(HWND dialog, ULONG id, ULONG limit, const std::string& text);

/// The number that a field begins with, or 0. One out of range becomes the nearest that fits.
USHORT numberIn(HWND dialog, ULONG id);

/// Replaces the text of a multi-line field.
void showLines(HWND dialog, ULONG id, const std::string& text);
/// Lets the user choose a file, offered under `type` if there is one, and shows its text in a multi-line field.
/// Returns whether the field has changed.
bool importLines(HWND dialog, ULONG id, PCSZ type = nullptr);

/// A radio button and the value that it stands for.
template <class Value>
struct Choice {
    ULONG button;
    Value value;
};

/// Checks the button of this value, if there is one, and unchecks the others.
template <class Value, std::size_t Count>
void showChoice(HWND dialog, const Choice<Value> (&choices)[Count], Value value)
{
    for (const auto& choice : choices)
        WinCheckButton(dialog, choice.button, choice.value == value);
}

/// The value numbered 0 when no button is checked.
template <class Value, std::size_t Count>
Value checkedChoice(HWND dialog, const Choice<Value> (&choices)[Count])
{
    for (const auto& choice : choices)
        if (WinQueryButtonCheckstate(dialog, choice.button))
            return choice.value;
    return Value{};
}
