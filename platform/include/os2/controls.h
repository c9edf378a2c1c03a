#pragma once
/// The simple controls: static, button, entry field, MLE, list box, combination box and scroll bar.
/// A notification (BN_, EN_ ...) reaches the owner as WM_CONTROL with mp1 = (id, code) and mp2 = the control.

#include <os2/messages.h>

// Statics. The low bits choose the kind; a text takes the DT_ flags for alignment, word break and mnemonic as well.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
/// The window text "#n" names the icon resource n.
constexpr ULONG SS_ICON = 0x0003;
/// A filled rectangle; one pixel thin, it is a line.
constexpr ULONG SS_FGNDRECT = 0x0005;
/// A sunken frame; when it is flat or narrow, an engraved line.
constexpr ULONG SS_FGNDFRAME = 0x0008;

/// mp1 = the icon to show.
constexpr ULONG SM_SETHANDLE = 0x0100;

// Buttons. A push button posts WM_COMMAND with its id; the other kinds change their state and notify.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
/// A click unchecks the other radio buttons up to the next WS_GROUP.
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
/// On a notebook's page, the button stands in a row below the page, wherever it is placed.
constexpr ULONG BS_NOTEBOOKBUTTON = 0x0008;
/// Posts WM_HELP in place of WM_COMMAND.
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_DEFAULT = 0x0400;

constexpr ULONG BM_QUERYHILITE = 0x0122;
/// mp1 = whether the button looks pressed.
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;

constexpr USHORT BN_CLICKED = 1;
/// Takes the place of BN_CLICKED for the second click of a double click.
constexpr USHORT BN_DBLCLICKED = 2;

/// Sets the state of a dialog's button and returns the old one.
BOOL WinCheckButton(HWND dialog, ULONG id, BOOL check);
BOOL WinQueryButtonCheckstate(HWND dialog, ULONG id);

// Entry fields. There is no limit to the text until one is set.
constexpr ULONG ES_READONLY = 0x0020;

/// mp1 = (anchor, cursor); a position beyond the text stands for its end.
constexpr ULONG EM_SETSEL = 0x0142;
/// mp1 = the most characters that the field takes; FALSE when it holds more already. Also for a combination box.
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;

constexpr USHORT EN_KILLFOCUS = 2;
/// Sent whenever the text has become another, also through WinSetWindowText.
constexpr USHORT EN_CHANGE = 4;

// Multi-line entry fields. They take CR LF and LF as line ends and give LF, which counts as one position.
constexpr ULONG MLS_WORDWRAP = 0x0001;
constexpr ULONG MLS_BORDER = 0x0002;
constexpr ULONG MLS_VSCROLL = 0x0004;
constexpr ULONG MLS_HSCROLL = 0x0008;
constexpr ULONG MLS_READONLY = 0x0010;
/// The Tab key moves the focus on instead of being typed.
constexpr ULONG MLS_IGNORETAB = 0x0020;

/// A position in the text of an MLE; -1 is the cursor's.
using IPT = LONG;

constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01B0;
/// mp1 = a text that takes the place of the selection; the cursor goes behind it. Answers the positions added.
/// A read-only field adds it at the end, wherever the user has clicked.
constexpr ULONG MLM_INSERT = 0x01B1;
/// mp1 = the anchor, mp2 = the cursor.
constexpr ULONG MLM_SETSEL = 0x01B2;
/// Deletes the selection and answers its length.
constexpr ULONG MLM_CLEAR = 0x01B3;
/// mp1 = the buffer for the next two messages, mp2 = its size.
constexpr ULONG MLM_SETIMPORTEXPORT = 0x01B4;
/// mp1 = IPT*, moved behind the new text; mp2 = the bytes to take from the buffer, of which a NUL is the last.
/// Answers the positions added.
constexpr ULONG MLM_IMPORT = 0x01B5;
/// mp1 = IPT*, mp2 = ULONG* with the positions wanted; both advance. Answers the bytes put into the buffer.
constexpr ULONG MLM_EXPORT = 0x01B6;

constexpr USHORT MLN_KILLFOCUS = 9;

// List boxes. A combination box takes the same messages. Indices are LONG and fill a whole parameter.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_HORZSCROLL = 0x0008;

constexpr LONG LIT_NONE = -1;
constexpr LONG LIT_FIRST = -1;
constexpr LONG LIT_END = -1;
constexpr LONG LIT_ERROR = -3;

constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
/// mp1 = the index or LIT_END, mp2 = the text. Answers the index.
constexpr ULONG LM_INSERTITEM = 0x0161;
/// mp1 = the index. Answers the number of items left.
constexpr ULONG LM_DELETEITEM = 0x0162;
/// mp1 = the index, mp2 = whether to select it. LIT_NONE deselects all.
constexpr ULONG LM_SELECTITEM = 0x0164;
/// mp1 = LIT_FIRST, or the index behind which to look. Answers an index or LIT_NONE.
constexpr ULONG LM_QUERYSELECTION = 0x0165;
/// mp1 = the index, mp2 = std::string* for the text. Answers its length or LIT_ERROR.
constexpr ULONG LM_QUERYITEMTEXT = 0x0167;
/// mp1 = the index, mp2 = the caller's own value.
constexpr ULONG LM_SETITEMHANDLE = 0x0168;
constexpr ULONG LM_QUERYITEMHANDLE = 0x0169;

/// Sent when the user or LM_SELECTITEM has changed the selection. Deleting a selected item selects no other.
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;

// Combination boxes. The window is the closed box, which always takes typing; its list drops down outside it.
constexpr ULONG CBS_DROPDOWN = 0x0002;

// Scroll bars. The owner gets WM_VSCROLL or WM_HSCROLL with mp1 = the id and mp2 = (position, command).
// Positions are unsigned and 16 bits wide.
constexpr ULONG SBS_HORZ = 0x0000;
constexpr ULONG SBS_VERT = 0x0001;
/// The slider follows the user by itself; otherwise it waits for SBM_SETPOS.
constexpr ULONG SBS_AUTOTRACK = 0x0004;

/// A scroll bar's control data.
struct SBCDATA {
    USHORT posFirst = 0;
    USHORT posLast = 0;
    USHORT posThumb = 0;
    USHORT cVisible = 0;
    USHORT cTotal = 0;
};

/// mp1 = the position, mp2 = (first, last).
constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
constexpr ULONG SBM_SETPOS = 0x01A1;
constexpr ULONG SBM_QUERYPOS = 0x01A2;
/// Answers (first, last).
constexpr ULONG SBM_QUERYRANGE = 0x01A3;
/// mp1 = (visible, total): the slider takes that share of the bar.
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;
