#include "platform/pm/dialog_items.h"

#include "platform/pm/control.h"
#include "platform/pm/focus.h"
#include "platform/pm/tree.h"

#include <os2/controls.h>

namespace os2::pm {
namespace {

using Items = std::vector<HWND>;

bool is(HWND item, ULONG kinds)
{
    return WinSendMsg(item, WM_QUERYDLGCODE) & kinds;
}

bool hasStyle(HWND item, ULONG style)
{
    return WinQueryWindowULong(item, QWL_STYLE) & style;
}

bool isUsable(HWND item)
{
    return hasStyle(item, WS_VISIBLE) && !hasStyle(item, WS_DISABLED);
}

bool isChecked(HWND button)
{
    return WinSendMsg(button, BM_QUERYCHECK);
}

/// The usable members of the group around an item.
Items groupOf(HWND item)
{
    Items group = groupAround(item);
    std::erase_if(group, [](HWND member) { return !isUsable(member); });
    return group;
}

bool isTabStop(HWND item)
{
    if (is(item, DLGC_STATIC) || WinQueryClassName(item) == WC_FRAME)
        return false;
    if (!is(item, DLGC_RADIOBUTTON))
        return hasStyle(item, WS_TABSTOP);
    // A group of radio buttons is one stop: the checked one, or else the first.
    Items radios = groupOf(item);
    std::erase_if(radios, [](HWND member) { return !is(member, DLGC_RADIOBUTTON); });
    const auto checked = std::ranges::find_if(radios, isChecked);
    return !radios.empty() && item == (checked == radios.end() ? radios.front() : *checked);
}

/// The first item that passes the test, going round from the one behind `start`; `start` itself comes last.
HWND nextItem(Items items, HWND start, bool backwards, const std::function<bool(HWND)>& test)
{
    if (backwards)
        std::ranges::reverse(items);
    if (const auto place = std::ranges::find(items, start); place != items.end())
        std::ranges::rotate(items, std::next(place));
    const auto found = std::ranges::find_if(items, test);
    return found == items.end() ? NULLHANDLE : *found;
}

bool moveInGroup(HWND focus, bool backwards)
{
    if (!is(focus, DLGC_BUTTON))
        return false;
    // Push buttons at the end of a template often lack a WS_GROUP of their own.
    const bool radio = is(focus, DLGC_RADIOBUTTON);
    const HWND next = nextItem(groupOf(focus), focus, backwards,
                               [&](HWND item) { return is(item, DLGC_BUTTON) && is(item, DLGC_RADIOBUTTON) == radio; });
    moveFocusByKey(next);
    if (radio)
        pressButton(next);
    return true;
}

bool pressDefault(HWND dialog, HWND focus)
{
    const Items buttons = pushButtonsOf(dialog);
    HWND button = std::ranges::count(buttons, focus) ? focus : NULLHANDLE;
    if (!button)
        button = nextItem(buttons, focus, false, [](HWND item) { return is(item, DLGC_DEFAULT); });
    if (!button)
        button =
            nextItem(buttons, focus, false, [](HWND item) { return WinQueryWindowUShort(item, QWS_ID) == DID_OK; });
    pressButton(button);
    return button;
}

bool hasMnemonic(HWND item, QChar character)
{
    const auto window = findWindow(item);
    if (!window || !is(item, DLGC_BUTTON | DLGC_STATIC))
        return false;
    const QString label = window->toQt(window->text());
    const auto mark = label.indexOf('~');
    return mark >= 0 && mark + 1 < label.size() && label[mark + 1].toLower() == character;
}

bool offerMnemonic(HWND item, QChar character)
{
    const auto window = findWindow(item);
    bool taken = false;
    if (window && window->control())
        withWidget(*window, [&](QWidget&) { taken = window->control()->takeMnemonic(character); });
    return taken;
}

bool followMnemonic(HWND dialog, HWND focus, const Key& key)
{
    if (key.character <= ' ' || (key.flags & KC_CTRL))
        return false;
    const QChar character = toQt(std::string(1, static_cast<char>(key.character)), currentCodePage())[0].toLower();
    const Items items = itemsOf(dialog);
    const HWND item = nextItem(items, focus, false, [&](HWND other) { return hasMnemonic(other, character); });
    if (!item)
        return std::ranges::any_of(items, [&](HWND other) { return offerMnemonic(other, character); });

    if (is(item, DLGC_STATIC)) {
        moveFocusByKey(nextItem(items, item, false, isTabStop));
        return true;
    }
    if (!is(item, DLGC_PUSHBUTTON))
        moveFocusByKey(item);
    pressButton(item);
    return true;
}

} // namespace

std::vector<HWND> groupAround(HWND item)
{
    const Items siblings = childWindows(WinQueryWindow(item, QW_PARENT));
    const auto beginsGroup = [](HWND sibling) { return hasStyle(sibling, WS_GROUP); };
    auto first = std::ranges::find(siblings, item);
    if (first == siblings.end())
        return {};
    const auto last = std::find_if(std::next(first), siblings.end(), beginsGroup);
    while (first != siblings.begin() && !beginsGroup(*first))
        --first;
    return {first, last};
}

std::vector<HWND> itemsOf(HWND dialog)
{
    Items items;
    for (const HWND child : childWindows(dialog)) {
        if (!isUsable(child))
            continue;
        items.push_back(child);
        std::ranges::copy(itemsOf(child), std::back_inserter(items));
    }
    return items;
}

std::vector<HWND> pushButtonsOf(HWND dialog)
{
    Items buttons = itemsOf(dialog);
    std::erase_if(buttons, [](HWND item) { return !is(item, DLGC_PUSHBUTTON); });
    return buttons;
}

HWND firstTabStop(HWND dialog)
{
    return nextItem(itemsOf(dialog), NULLHANDLE, false, isTabStop);
}

void pressButton(HWND button)
{
    if (const auto window = findWindow(button); window && window->control())
        withWidget(*window, [&](QWidget&) { window->control()->press(); });
}

bool handleDialogKey(HWND dialog, const Key& key)
{
    const auto window = findWindow(dialog);
    if (!window || !key.isPress())
        return false;
    const HWND focus = keyTarget(*window->topLevel());
    switch (key.virtualKey) {
    case VK_TAB:
    case VK_BACKTAB:
        moveFocusByKey(nextItem(itemsOf(dialog), focus, key.virtualKey == VK_BACKTAB, isTabStop));
        return true;
    case VK_LEFT:
    case VK_UP: return moveInGroup(focus, true);
    case VK_RIGHT:
    case VK_DOWN: return moveInGroup(focus, false);
    case VK_NEWLINE:
    case VK_ENTER: return pressDefault(dialog, focus);
    case VK_ESC: return window->isTopLevel() && postCommand(dialog, WM_COMMAND, DID_CANCEL, CMDSRC_OTHER);
    }
    return followMnemonic(dialog, focus, key);
}

} // namespace os2::pm
