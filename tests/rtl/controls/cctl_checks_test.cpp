/*
 * Checks containers whose records carry check boxes, from the mouse and keyboard input to the
 * CN_CHECKCLICKED their owner receives. The fixture builds one group with an automatic, a manual
 * and a disabled item, and ownerProcedure collects the ids of clicked items in s_clicked. Items
 * are set and queried by id through the ctl functions, while the mouse aims at the box or the text
 * of a row.
 */
#include "rtl/helpers/controls/cctl_checks.h"
#include "rtl/helpers/window/cnrh.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/container.h"

#include <set>

using namespace test;

namespace {

class CheckContainer : public WindowTest {
protected:
    using Ids = std::vector<USHORT>;
    enum Item : USHORT { Group, Auto, Manual, Disabled };

    CheckContainer()
    {
        // A style of 0 gives the group no box, so clicking where one would be reports nothing.
        const PRECORDCORE group = add(m_view, nullptr, "Group", Group, 0);
        add(m_view, group, "Auto", Auto, CHECK_HASBOX | CHECK_AUTO);
        // Without CHECK_AUTO a click is reported but the state stays as it was; changing it is up
        // to the owner.
        add(m_view, group, "Manual", Manual, CHECK_HASBOX);
        add(m_view, group, "Disabled", Disabled, CHECK_HASBOX | CHECK_AUTO);
        EXPECT_TRUE(ctlEnableCheckItem(m_view, Disabled, FALSE));
    }

    // Runs while m_view is being initialised, so it may use just m_host, which is declared before
    // it.
    HWND create(ULONG id, LONG x) const
    {
        const HWND view = WinCreateWindow(m_host, WC_CONTAINER, "", WS_VISIBLE, x, 0, 200, 150, m_host, HWND_TOP, id);
        EXPECT_TRUE(ctlMakeCheckContainer(m_host, id));
        return view;
    }

    static PRECORDCORE add(HWND view, PRECORDCORE parent, PCSZ text, USHORT id, ULONG style)
    {
        auto* record = static_cast<CHECKRECORD*>(cnrhAllocRecords(view, sizeof(CHECKRECORD), 1));
        // Style and id are filled in before the insertion, so the record is complete when the
        // container first sees it.
        record->flStyle = style;
        record->usItemId = id;
        cnrhInsertRecords(view, parent, record, TRUE, text, CRA_EXPANDED, 1);
        return record;
    }

    static MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CN_CHECKCLICKED)
            s_clicked.push_back(pointerFrom<CHECKRECORD>(mp2)->usItemId);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    POINTL boxOf(PCSZ row) const { return m_view.pointOf(row, CMA_ICON); }

    /// The middle of a box, once the owner has drawn it.
    std::vector<LONG> lookOf(PCSZ row) const
    {
        const POINTL middle = boxOf(row);
        // This first read is there to make the window paint and its value is dropped; the pixels
        // that count are read afterwards.
        m_view.pixel(middle);
        std::vector<LONG> pixels;
        // Nine pixels across the middle of the box, from 4 left to 4 right, are enough to tell the
        // states apart.
        for (LONG offset = -4; offset <= 4; ++offset)
            pixels.push_back(m_view.pixel({middle.x + offset, middle.y}));
        return pixels;
    }

    static inline Ids s_clicked;
    const HWND m_host = createHostWindow(400, 150, ownerProcedure);
    const Container m_view = create(1, 0);
};

TEST_F(CheckContainer, ClicksComeFromMouseSpaceAndEnter)
{
    for (const PCSZ row : {"Group", "Manual", "Disabled", "Auto"})
        m_view.click(boxOf(row));
    // The group has no box and the disabled item ignores the mouse. Of the two reported items,
    // just Auto has changed its state and is now on.
    EXPECT_EQ(s_clicked, (Ids{Manual, Auto}));
    EXPECT_EQ(ctlQueryItemCheck(m_view, Manual), CHECK_OFF);
    EXPECT_EQ(ctlQueryItemCheck(m_view, Disabled), CHECK_OFF);

    // Auto starts out on. Clicking its text only selects the row, Space and Return toggle it, and
    // a double click on the text toggles once. A double click on the box counts as two clicks, so
    // it goes on and then off again.
    const std::pair<std::function<void()>, LONG> steps[] = {
        {[&] { m_view.clickRow("Auto"); }, CHECK_ON},
        {[&] { m_view.press("Space"); }, CHECK_OFF},
        {[&] { m_view.press("Return"); }, CHECK_ON},
        {[&] { m_view.doubleClickRow("Auto"); }, CHECK_OFF},
        {[&] { m_view.doubleClick(boxOf("Auto")); }, CHECK_OFF},
    };
    for (const auto& step : steps) {
        step.first();
        EXPECT_EQ(ctlQueryItemCheck(m_view, Auto), step.second) << "step " << &step - steps;
    }
    // Two from the boxes at the start, one each from Space, Return and the double click on the
    // text, and two from the last step.
    EXPECT_EQ(s_clicked.size(), 7u);
}

TEST_F(CheckContainer, EveryStateHasItsOwnLook)
{
    std::set<std::vector<LONG>> looks;
    for (const USHORT state : {CHECK_INDETERMINATE, CHECK_OFF, CHECK_ON}) {
        EXPECT_TRUE(ctlSetItemCheck(m_view, Manual, state));
        looks.insert(lookOf("Manual"));
    }
    ctlSetItemCheck(m_view, Disabled, CHECK_ON);
    looks.insert(lookOf("Disabled"));
    // The button stays down, so this is the pressed look of an item that is on. It has to differ
    // from the three released states and from the disabled one.
    m_view.pressMouse(boxOf("Manual"));
    looks.insert(lookOf("Manual"));
    EXPECT_EQ(looks.size(), 5u);
    EXPECT_FALSE(ctlSetItemCheck(m_view, 99, CHECK_ON));
    EXPECT_EQ(ctlQueryItemCheck(m_view, 99), -1);
}

TEST_F(CheckContainer, APressCountsOnlyWhenItEndsOnTheBox)
{
    const POINTL box = boxOf("Auto");
    // Released over the text and not over the box, so the press is dropped.
    m_view.drag(box, m_view.pointOf("Auto"));
    EXPECT_EQ(s_clicked, Ids{});

    m_view.pressMouse(box);
    // Leaving the box while the button is down does not cancel the press; the place of the release
    // decides.
    m_view.moveMouse(m_view.pointOf("Auto"));
    m_view.releaseMouse(box);
    EXPECT_EQ(s_clicked, Ids{Auto});

    m_view.pressMouse(box);
    // Frees the pressed record before the button comes up, so the release must not report it or
    // touch it.
    WinSendMsg(m_view, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
    m_view.releaseMouse(box);
    EXPECT_EQ(s_clicked, Ids{Auto});
}

TEST_F(CheckContainer, ADialogMayHaveSeveral)
{
    // No container with the id 2 exists yet, so there is nothing to convert.
    EXPECT_FALSE(ctlMakeCheckContainer(m_host, 2));
    const Container second = create(2, 200);
    add(second, nullptr, "Other", 9, CHECK_HASBOX);
    // The second container must go on working after the first has gone, so neither may depend on
    // the state of the other.
    WinDestroyWindow(m_view);
    second.doubleClickRow("Other");
    EXPECT_EQ(s_clicked, Ids{9});
}

} // namespace
