/*
 * Drives a sample dialog with simulated mouse and keyboard input on one side and window messages
 * on the other, then compares the controls' text, state and notifications. The dialog procedure in
 * the fixture records notifications in one shared list, which events() and codesFrom() empty as
 * they read it. A bare events() call therefore marks the point from which the next expectation
 * counts, and moving it changes what that expectation sees.
 */
#include "tests/platform/controls/fixture.h"

namespace {

class Controls : public SampleDialog {
protected:
    // The result follows the order of this loop, not that of the clicks, so expectations must list
    // Left, Right, Top, Bottom in that order.
    Codes checkedRadios()
    {
        Codes checked;
        for (const ULONG radio : {id::Left, id::Right, id::Top, id::Bottom})
            if (m_dialog[radio].isChecked())
                checked.push_back(radio);
        return checked;
    }

    void fill(ULONG list, const Texts& items)
    {
        for (const std::string& item : items)
            send(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(item.c_str()));
    }

    // The conversion to a signed LONG lets the result compare equal to the negative LIT_NONE.
    LONG selection(ULONG list) { return LONGFROMMP(send(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))); }
};

TEST_F(Controls, AnIconShowsItsResource)
{
    RECTL area;
    WinQueryWindowRect(m_dialog[id::Icon], &area);
    // Window coordinates start at the bottom left, so this lies 8 pixels left of the centre and 8
    // above it: (12, 28) in a 40 by 40 area.
    const POINTL topLeft{area.xRight / 2 - 8, area.yTop / 2 + 8};
    EXPECT_EQ(m_dialog[id::Icon].pixel(topLeft), 0x0000FF);
    send(id::Icon, SM_SETHANDLE, NULLHANDLE);
    EXPECT_NE(m_dialog[id::Icon].pixel(topLeft), 0x0000FF);
}

TEST_F(Controls, ButtonsReportClicksButNotWhatTheProgramSets)
{
    m_dialog[DID_OK].click();
    m_dialog[DID_CANCEL].click();
    Events commands = events();
    std::erase_if(commands, [](const Event& event) { return event.second != WM_COMMAND; });
    EXPECT_EQ(commands, (Events{{DID_OK, WM_COMMAND}}));

    // FALSE is the state before the call; the box is checked from here on.
    EXPECT_FALSE(WinCheckButton(m_dialog, id::Check, TRUE));
    EXPECT_EQ(events(), Events{});
    m_dialog[id::Check].doubleClick({7, 10});
    m_dialog.press("Space");
    // The box starts checked, so the double click must toggle it twice, off and on, for Space to
    // leave it unchecked.
    EXPECT_EQ(codesFrom(id::Check), (Codes{BN_CLICKED, BN_DBLCLICKED, BN_CLICKED}));
    EXPECT_FALSE(WinQueryButtonCheckstate(m_dialog, id::Check));
}

TEST_F(Controls, RadioButtonsExcludeEachOtherWithinTheirGroupOnly)
{
    for (const ULONG radio : {id::Left, id::Top, id::Right, id::Right})
        m_dialog[radio].click();
    // Right has replaced Left, and the second click on Right did not clear it. Top belongs to the
    // other group and stays.
    EXPECT_EQ(checkedRadios(), (Codes{id::Right, id::Top}));
    m_dialog.press("Down, Alt+B");
    EXPECT_EQ(checkedRadios(), (Codes{id::Left, id::Bottom}));
    // Clearing a button from the program leaves its group with none checked.
    WinCheckButton(m_dialog, id::Left, FALSE);
    EXPECT_EQ(checkedRadios(), Codes{id::Bottom});
}

TEST_F(Controls, AnEntryFieldKeepsToItsLimitAndItsCodePage)
{
    const test::Window name = m_dialog[id::Name];
    const std::string longText(40000, 'x');
    WinSetWindowText(name, longText);
    EXPECT_EQ(name.text(), longText);
    // A limit below the length of the present text is refused; the same call succeeds once the
    // field is empty.
    EXPECT_FALSE(send(id::Name, EM_SETTEXTLIMIT, 4));

    WinSetWindowText(name, "");
    EXPECT_TRUE(send(id::Name, EM_SETTEXTLIMIT, 4));
    events();
    name.type("\x84~&xyz");
    name.press("Backspace, \xA9, Tab");
    EXPECT_EQ(name.text(), "\x84~&\xB8");
    EXPECT_EQ(codesFrom(id::Name),
              (Codes{EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_KILLFOCUS}));

    // Code page 437 has no copyright sign.
    WinSetWindowText(name, "");
    WinSetCp(HMQ_CURRENT, 437);
    m_dialog.press("Alt+N, \xA9, A");
    EXPECT_EQ(name.text(), "a");
}

TEST_F(Controls, AFieldHasLostTheFocusWhenItsDialogIsDismissed)
{
    m_dialog[id::Name].type("x");
    events();
    WinDismissDlg(m_dialog, DID_OK);
    EXPECT_EQ(codesFrom(id::Name), Codes{EN_KILLFOCUS});
}

TEST_F(Controls, AnMleImportsEditsAndExportsEveryByte)
{
    char buffer[] = "one\r\ntwo\xFF\x84\n<b>\0ignored";
    IPT point = 0;
    send(id::Notes, MLM_SETIMPORTEXPORT, MPFROMP(buffer), sizeof buffer);
    // The import stops at the null byte despite the 1000 asked for. Of the 14 bytes before it,
    // "\r\n" is stored as one character, which gives 13.
    EXPECT_EQ(send(id::Notes, MLM_IMPORT, MPFROMP(&point), 1000), 13u);
    EXPECT_EQ(point, 13);
    EXPECT_EQ(m_dialog[id::Notes].text(), "one\ntwo\xFF\x84\n<b>");

    // Removing "ne" and inserting "ff" turns the first line into "off", so an export from point 1
    // begins with "ff".
    send(id::Notes, MLM_SETSEL, 1, 3);
    EXPECT_EQ(send(id::Notes, MLM_CLEAR), 2u);
    send(id::Notes, MLM_INSERT, MPFROMP("ff"));
    ULONG wanted = 100;
    point = 1;
    send(id::Notes, MLM_SETIMPORTEXPORT, MPFROMP(buffer), 4);
    EXPECT_EQ(send(id::Notes, MLM_EXPORT, MPFROMP(&point), MPFROMP(&wanted)), 4u);
    // Four bytes were exported. The fifth is still the '\n' of the original "one\r\n", which shows
    // that nothing was written past the given length.
    EXPECT_EQ(std::string(buffer, 5), "ff\nt\n");
    // The point moves from 1 to 5, and 4 of the 100 wanted bytes are done.
    EXPECT_EQ(std::pair(point, wanted), std::pair(5, 96u));

    m_dialog[id::Notes].replaceText("a\nb");
    m_dialog.press("Tab, Shift+Tab");
    // Tab is entered as text, while Shift+Tab leaves the field.
    EXPECT_EQ(m_dialog[id::Notes].text(), "a\nb\t");
    EXPECT_EQ(events().back(), Event(id::Notes, MLN_KILLFOCUS));
}

TEST_F(Controls, AReportGrowsAtItsEndWhateverTheUserSelects)
{
    send(id::Report, MLM_INSERT, MPFROMP("one\n"));
    m_dialog[id::Report].replaceText("typed");
    send(id::Report, MLM_INSERT, MPFROMP("two\n"));
    // The typing leaves no trace, and the second insertion still lands behind the first.
    EXPECT_EQ(m_dialog[id::Report].text(), "one\ntwo\n");
}

TEST_F(Controls, ListsKeepItemsHandlesAndTheSelection)
{
    for (const ULONG list : {id::List, id::Combo}) {
        SCOPED_TRACE(list);
        fill(list, {"b", "d"});
        EXPECT_EQ(send(list, LM_INSERTITEM, 0, MPFROMP("a")), 0u);
        // The list is now a, b, \x84, d, so item 1 below is "b".
        EXPECT_EQ(send(list, LM_INSERTITEM, 2, MPFROMP("\x84")), 2u);
        EXPECT_EQ(selection(list), LIT_NONE);
        EXPECT_EQ(events(), Events{});

        test::chooseItem(m_dialog[list], 1);
        EXPECT_EQ(selection(list), 1);
        // A combination box does not notify.
        EXPECT_EQ(std::ranges::count(codesFrom(list), LN_SELECT), list == id::List ? 1 : 0);

        // The test's own address serves as a recognisable value. Deleting item 1 moves the item
        // from place 2 to 1, and its handle must move along.
        send(list, LM_SETITEMHANDLE, 2, MPFROMP(this));
        EXPECT_EQ(send(list, LM_DELETEITEM, 1), 3u);
        EXPECT_EQ(selection(list), LIT_NONE);
        EXPECT_EQ(events(), Events{});
        EXPECT_EQ(send(list, LM_QUERYITEMHANDLE, 1), MPFROMP(this));
        EXPECT_EQ(test::listItems(m_dialog[list]), (Texts{"a", "\x84", "d"}));

        // Three items remain, so 3 is the first index out of range.
        EXPECT_EQ(LONGFROMMP(send(list, LM_QUERYITEMTEXT, 3)), LIT_ERROR);
        EXPECT_FALSE(send(list, LM_SELECTITEM, 3, TRUE));
        EXPECT_TRUE(send(list, LM_SELECTITEM, 2, TRUE));
        EXPECT_EQ(selection(list), 2);
        send(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE));
        EXPECT_EQ(selection(list), LIT_NONE);
        // Without this, the selections above could spoil the check for no events in the next pass.
        events();
    }
}

TEST_F(Controls, ACombinationBoxKeepsWhatWasTyped)
{
    const test::Window combo = m_dialog[id::Combo];
    combo.type("wpf");
    fill(id::Combo, {"WPFolder", "WPProgram"});
    // The text must stay "wpfo" and not be completed to the matching "WPFolder".
    combo.type("o");
    combo.press("Return");
    EXPECT_EQ(combo.text(), "wpfo");
    EXPECT_EQ(events().back(), Event(DID_OK, WM_COMMAND));

    // The second round chooses the same item after the text was cleared, and it must fill the
    // field again.
    for (int round = 0; round < 2; ++round) {
        test::chooseItem(combo, 0);
        EXPECT_EQ(combo.text(), "WPFolder");
        WinSetWindowText(combo, "");
    }
}

TEST_F(Controls, AScrollBarAsksItsOwner)
{
    const test::Window bar = m_dialog[id::Bar];
    RECTL area;
    WinQueryWindowRect(bar, &area);
    const LONG y = area.yTop / 2;
    // 40000 does not fit a signed 16-bit number, so positions must be handled as unsigned.
    send(id::Bar, SBM_SETSCROLLBAR, 0, MPFROM2SHORT(0, 40000));
    send(id::Bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(1, 4));

    bar.click({area.xRight - 4, y});
    bar.click({area.xRight / 2, y});
    Codes commands = codesFrom(id::Bar);
    // For WM_HSCROLL the recorded code is the whole mp2, with the position in its low half and the
    // command in its high half.
    std::ranges::transform(commands, commands.begin(), SHORT2FROMMP);
    // A command may arrive several times for one click, so neighbouring repeats are merged.
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    EXPECT_EQ(commands, (Codes{SB_LINERIGHT, SB_PAGEDOWN}));
    // The bar merely reports what the user wants; its position stays 0 because the owner never
    // sets it.
    EXPECT_EQ(send(id::Bar, SBM_QUERYPOS), 0u);

    bar.drag({area.xRight / 5, y}, {area.xRight - 1, y});
    EXPECT_EQ(codesFrom(id::Bar), (Codes{MPFROM2SHORT(40000, SB_SLIDERTRACK), MPFROM2SHORT(40000, SB_SLIDERPOSITION)}));
}

} // namespace
