/*
 * Keeps the modifier buttons of the CONFIGSYS page consistent while the user clicks or another
 * entry is shown. Two tables drive it: Buttons ties a control to its bit, and Rules tells what a
 * modifier disables, clears and enables. ConfigSysPage remembers the current bits and applies the
 * rules; what does not concern it goes on to ElementPage. showModifiers() reaches the page by
 * message, whereas storeModifiers() reads the buttons themselves.
 */
#include "builder/gui/config_sys_page.h"

#include "builder/gui/notebook_pages.h"
#include "builder/gui/page_support.h"

namespace {

using namespace modifier;

constexpr USHORT Sideways = AddRight | AddLeft;
// Must cover the bit of every button, because a reset enables and clears only the buttons in this
// mask.
constexpr USHORT All = Adding | Position | Removing;

constexpr struct {
    ULONG id;
    USHORT bit;
    /// The modifiers that a click drops.
    USHORT drops = 0;
} Buttons[] = {
    {id::ConfigSysUnique, Unique},
    {id::ConfigSysAddRight, AddRight, AddLeft | AddTop},
    {id::ConfigSysAddLeft, AddLeft, AddRight | AddTop},
    {id::ConfigSysAddTop, AddTop, Sideways},
    {id::ConfigSysAddAfter, AddAfter},
    {id::ConfigSysAddBefore, AddBefore},
    {id::ConfigSysRemoveLine, RemoveLine},
    {id::ConfigSysRemovePart, RemovePart},
};

/// What any of the modifiers in `when` means for the buttons. A later rule overrides an earlier one.
constexpr struct {
    USHORT when;
    USHORT disable;
    USHORT uncheck;
    USHORT enable;
} Rules[] = {
    {Unique, Sideways | Removing, Sideways | Removing, Position},
    {Sideways, Unique | Removing, Unique, Position},
    {Removing, Adding | Position, Adding | Position, 0},
    {Position, Removing, Removing, 0},
};

class ConfigSysPage : ElementPage {
public:
    using ElementPage::ElementPage;

    // The last condition also does work: followButton() has already applied the click when it
    // returns true. When it returns false, the message goes to ElementPage like any other.
    bool handle(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == PGM_SETMODIFIERS)
            setModifiers(SHORT1FROMMP(mp1), mp2);
        else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == id::ConfigSysClear)
            startAfresh();
        else if (msg == WM_CONTROL && mp1 == MPFROM2SHORT(id::ConfigSysList, LN_SETFOCUS))
            select();
        else if (!(msg == WM_CONTROL && isClick(mp1) && followButton(SHORT1FROMMP(mp1))))
            return ElementPage::handle(msg, mp1, mp2);
        return true;
    }

private:
    /// False for a control that is no modifier's button.
    bool followButton(ULONG id)
    {
        for (const auto& button : Buttons) {
            if (button.id == id) {
                // With AddLeft set, a click that checks AddRight first removes AddRight, AddLeft
                // and AddTop from the mask and then adds AddRight. A click that unchecks it leaves
                // the three removed.
                const USHORT others = m_modifiers & ~(button.bit | button.drops);
                // Passes false because the clicked control already shows its new state.
                setModifiers(WinQueryButtonCheckstate(m_hwnd, id) ? others | button.bit : others, false);
                return true;
            }
        }
        return false;
    }

    void setModifiers(USHORT modifiers, bool checkTheirs)
    {
        m_modifiers = modifiers;
        // Zero restores the starting state. Any other value is applied on top of what the buttons
        // show at the moment.
        if (modifiers == 0) {
            enable(All, TRUE);
            check(All, FALSE);
        }
        // Works down the table, so the order of the rules matters. AddRight, for example, matches
        // the Sideways rule, which disables and clears Unique, disables Removing and enables
        // Position.
        for (const auto& rule : Rules) {
            if (!(modifiers & rule.when))
                continue;
            enable(rule.disable, FALSE);
            check(rule.uncheck, FALSE);
            enable(rule.enable, TRUE);
            if (checkTheirs)
                check(modifiers & rule.when, TRUE);
        }
    }

    void enable(USHORT modifiers, BOOL enabled) const { apply(WinEnableControl, modifiers, enabled); }
    void check(USHORT modifiers, BOOL checked) const { apply(WinCheckButton, modifiers, checked); }

    // Works for both callers because WinEnableControl and WinCheckButton take the same three
    // arguments.
    void apply(BOOL (*change)(HWND, ULONG, BOOL), USHORT modifiers, BOOL state) const
    {
        for (const auto& button : Buttons)
            if (modifiers & button.bit)
                change(m_hwnd, button.id, state);
    }

    USHORT m_modifiers = 0;
};

} // namespace

void showModifiers(HWND page, const SCConfigSysAttr* element)
{
    // The reset comes first, or buttons of the entry shown before would stay checked or disabled.
    // Without an element it is all that happens.
    WinSendMsg(page, PGM_SETMODIFIERS, 0, FALSE);
    if (element)
        WinSendMsg(page, PGM_SETMODIFIERS, element->getValues().modifiers, TRUE);
}

void storeModifiers(HWND page, SCConfigSysAttr& element)
{
    // Works on a copy, so that whatever else the values hold is kept. The mask starts at 0, so the
    // bit of an unchecked button disappears.
    SCConfigSysValues values = element.getValues();
    values.modifiers = 0;
    for (const auto& button : Buttons)
        if (WinQueryButtonCheckstate(page, button.id))
            values.modifiers |= button.bit;
    element.setValues(values);
}

MRESULT fnwpPageConfigSys(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<ConfigSysPage>(hwnd, msg, mp1, mp2);
}
