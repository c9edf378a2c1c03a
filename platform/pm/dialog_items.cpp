/*
 * Works a dialog by the keyboard. handleDialogKey asks which window has the focus, and for each
 * kind of key chooses another item to focus or a button to press. Nothing is remembered between
 * keys: the lists are gathered anew from the window tree, and what an item is comes from its
 * styles and its answer to WM_QUERYDLGCODE. Nearly every choice goes through nextItem, which
 * searches such a list in a circle from the focus.
 */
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
    // One of the given kinds is enough, so DLGC_BUTTON | DLGC_STATIC asks for either.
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
    // A page is a frame: the focus passes over it to the items inside, which itemsOf lists after
    // it.
    if (is(item, DLGC_STATIC) || WinQueryClassName(item) == WC_FRAME)
        return false;
    if (!is(item, DLGC_RADIOBUTTON))
        return hasStyle(item, WS_TABSTOP);
    // A group of radio buttons is one stop: the checked one, or else the first.
    Items radios = groupOf(item);
    std::erase_if(radios, [](HWND member) { return !is(member, DLGC_RADIOBUTTON); });
    const auto checked = std::ranges::find_if(radios, isChecked);
    // Of three radio buttons with the second checked, only the second is a stop, whatever their
    // WS_TABSTOP says. A checked one that is disabled is not in the list, so the first usable one
    // takes its place.
    return !radios.empty() && item == (checked == radios.end() ? radios.front() : *checked);
}

/// The first item that passes the test, going round from the one behind `start`; `start` itself comes last.
HWND nextItem(Items items, HWND start, bool backwards, const std::function<bool(HWND)>& test)
{
    if (backwards)
        std::ranges::reverse(items);
    // From B, the list A B C D becomes C D A B, or A D C B when going backwards. A start that is
    // not in the list leaves the order alone, so the search begins at the first item, or at the
    // last when going backwards.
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
    // Radio buttons lead only to radio buttons and other buttons only to others. A button alone of
    // its kind finds itself again.
    const HWND next = nextItem(groupOf(focus), focus, backwards,
                               [&](HWND item) { return is(item, DLGC_BUTTON) && is(item, DLGC_RADIOBUTTON) == radio; });
    moveFocusByKey(next);
    // An arrow chooses the radio button it reaches; any other button merely gets the focus.
    if (radio)
        pressButton(next);
    return true;
}

bool pressDefault(HWND dialog, HWND focus)
{
    const Items buttons = pushButtonsOf(dialog);
    // A focused push button wins over the default one, and the default one over the one with the
    // id DID_OK. With none of them the key is reported as unused.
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
    // In "Sa~ve" the mnemonic is v. A mark at the very end has no letter behind it. The character
    // must come in lower case, as followMnemonic passes it.
    return mark >= 0 && mark + 1 < label.size() && label[mark + 1].toLower() == character;
}

/// An item that shows a mnemonic, or one label of an item with labels of its own, at its place in the Tab order.
struct MnemonicPlace {
    std::ptrdiff_t item;
    // -1 stands for the item itself, and so sorts before its labels, which count from 0.
    int label = -1;

    auto operator<=>(const MnemonicPlace&) const = default;
};

/// Runs on the Qt thread, while the item's widget exists.
void withControl(HWND item, const std::function<void(Control&)>& action)
{
    if (const auto window = findWindow(item); window && window->control())
        withWidget(*window, [&](QWidget&) { action(*window->control()); });
}

std::vector<MnemonicPlace> placesWithMnemonic(const Items& items, QChar character)
{
    // Filled in rising order, the item itself before its labels, because followMnemonic does a
    // binary search in it; labelsWithMnemonic must therefore give rising numbers.
    std::vector<MnemonicPlace> places;
    for (std::ptrdiff_t n = 0; n < std::ssize(items); ++n) {
        if (hasMnemonic(items[n], character))
            places.push_back({n});
        std::vector<int> labels;
        withControl(items[n], [&](Control& control) { labels = control.labelsWithMnemonic(character); });
        for (const int label : labels)
            places.push_back({n, label});
    }
    return places;
}

MnemonicPlace placeOfFocus(const Items& items, HWND focus)
{
    MnemonicPlace place{std::ranges::find(items, focus) - items.begin()};
    if (place.item == std::ssize(items))
        return {-1};
    withControl(focus, [&](Control& control) { place.label = control.chosenLabel(); });
    return place;
}

/// A letter that one item shows works that item. A letter that several show only moves the focus on to the next of
/// them: a press by a letter that the user took for another item's could end the dialog.
bool followMnemonic(HWND dialog, HWND focus, const Key& key)
{
    if (key.character <= ' ' || (key.flags & KC_CTRL))
        return false;
    const QChar character = toQt(std::string(1, static_cast<char>(key.character)), currentCodePage())[0].toLower();
    const Items items = itemsOf(dialog);
    const auto places = placesWithMnemonic(items, character);
    if (places.empty())
        return false;

    const bool shared = places.size() > 1;
    // The first place strictly behind the focus, or the first of all after the last: with the
    // letter on items 2 and 5, a focus on 2 leads to 5, and one on 5 back to 2.
    const auto next = std::ranges::upper_bound(places, placeOfFocus(items, focus));
    const MnemonicPlace chosen = next == places.end() ? places.front() : *next;
    const HWND item = items[chosen.item];
    if (chosen.label >= 0) {
        if (shared)
            moveFocusByKey(item);
        withControl(item, [&](Control& control) { control.chooseLabel(chosen.label); });
    } else if (is(item, DLGC_STATIC)) {
        // A static text cannot take the focus, so its letter leads to the next tab stop, such as
        // the field that it labels.
        moveFocusByKey(nextItem(items, item, false, isTabStop));
    } else if (shared) {
        moveFocusByKey(item);
    } else {
        // A push button is pressed without taking the focus; a check box or radio button gets it
        // first.
        if (!is(item, DLGC_PUSHBUTTON))
            moveFocusByKey(item);
        pressButton(item);
    }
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
    // Searched from behind the item, so that its own WS_GROUP does not end its group. With
    // WS_GROUP on A and D of A B C D, B gives A B C, and D gives D alone. Hidden siblings still
    // mark the borders here; groupOf drops them afterwards.
    const auto last = std::find_if(std::next(first), siblings.end(), beginsGroup);
    while (first != siblings.begin() && !beginsGroup(*first))
        --first;
    return {first, last};
}

std::vector<HWND> itemsOf(HWND dialog)
{
    Items items;
    for (const HWND child : childWindows(dialog)) {
        // Skips the whole branch: the items of a hidden or disabled page are out of reach,
        // whatever their own styles say.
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
        // Tab counts as used even when there is nowhere to go.
        moveFocusByKey(nextItem(itemsOf(dialog), focus, key.virtualKey == VK_BACKTAB, isTabStop));
        return true;
    case VK_LEFT:
    case VK_UP: return moveInGroup(focus, true);
    case VK_RIGHT:
    case VK_DOWN: return moveInGroup(focus, false);
    case VK_NEWLINE:
    case VK_ENTER: return pressDefault(dialog, focus);
    // Posted as a command rather than dismissing the dialog, so that its procedure can still
    // decide. A page leaves the key unused.
    case VK_ESC: return window->isTopLevel() && postCommand(dialog, WM_COMMAND, DID_CANCEL, CMDSRC_OTHER);
    }
    return followMnemonic(dialog, focus, key);
}

} // namespace os2::pm
