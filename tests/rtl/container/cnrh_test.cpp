/*
 * Drives a live container window through the cnrh helpers and checks the rows, emphasis, messages
 * and pixels that come of it. The tests create m_view, fill it with records and call a helper
 * directly or from m_answer, which receives the messages of the owner as a menu, drag or drop
 * unfolds. m_answer must therefore be set before the mouse or menu is used. The date tests at the
 * end need no window.
 */
#include "tests/rtl/container/fixture.h"
#include "tests/support/canvas.h"

#include <os2/menus.h>

#include <atomic>

namespace {

using Cnrh = ContainerTest;

TEST_F(Cnrh, SetsAndClearsColumns)
{
    create(CV_DETAIL | CA_DETAILSVIEWTITLES);
    const FIELDINFO* size = setColumns(1);
    ASSERT_TRUE(size);
    // The flags are compared whole, so one flag too many fails as surely as a missing one.
    EXPECT_EQ(size->flData, CFA_ULONG | CFA_RIGHT | CFA_SEPARATOR | CFA_HORZSEPARATOR);
    EXPECT_EQ(size->flTitle, CFA_RIGHT | CFA_FITITLEREADONLY);

    EXPECT_EQ(cnrhClearFieldInfos(m_view, TRUE), 0);
    EXPECT_EQ(m_view.titles(), "");
    // Setting columns must work again after the clearing.
    EXPECT_EQ(setColumns(4), nullptr);
    EXPECT_EQ(m_view.titles(), "Name|Size|Date|Time");
}

TEST_F(Cnrh, GivesTheTextToTheFirstRecordOnly)
{
    create();
    // Allocates two records linked through preccNextRecord, and the insertion below takes them as
    // a chain.
    const PRECORDCORE first = cnrhAllocRecords(m_view, sizeof(FileRecord), 2);
    EXPECT_EQ(cnrhInsertRecords(m_view, nullptr, first, TRUE, "first", 0, 2), 2u);
    // Returns the number of records now in the container, 3, and not the one just added. A null
    // record inserts nothing and gives 0.
    EXPECT_EQ(cnrhInsertRecordAfter(m_view, allocate(""), "between", 0, first), 3u);
    EXPECT_EQ(cnrhInsertRecords(m_view, nullptr, nullptr, TRUE, "none", 0, 1), 0u);
    EXPECT_EQ(m_view.rows(), (Rows{"first", "between", ""}));
    // Indexes count from 0 in the order shown, so the second of the pair has moved to 2 behind
    // "between". A record that was not inserted gives -1.
    EXPECT_EQ(cnrhQueryRecordIndex(m_view, first->preccNextRecord), 2);
    EXPECT_EQ(cnrhQueryRecordIndex(m_view, allocate("")), -1);
    EXPECT_EQ(cnrhFindContainer(m_owner), m_view);
}

TEST_F(Cnrh, WalksChildrenFirstAndStopsOneLevel)
{
    create();
    FileRecord* a = add("a");
    add("c", add("b", a));
    add("d", a);
    add("e");
    // Notes the name and returns nonzero, which asks to stop, when the name occurs in stops.
    const auto visit = [](HWND, PRECORDCORE record, USERVALUE visited, USERVALUE stops) -> ULONG {
        *pointerFrom<std::string>(visited) += nameOf(record);
        return std::string_view(pointerFrom<char>(stops)).find(nameOf(record)) != std::string_view::npos;
    };
    const struct {
        PCSZ stops, visited;
        // A stop skips the remaining siblings but not the parent, and the stopping record is not
        // counted. With "b", c counts, b stops and skips d, then a and e count: 3. With "abcde",
        // c, b and a stop in turn, so e is skipped and the count is 0.
        ULONG count;
    } cases[] = {{"", "cbdae", 5}, {"abcde", "cba", 0}, {"b", "cbae", 3}};
    for (const auto& c : cases) {
        std::string visited;
        EXPECT_EQ(cnrhForAllRecords(m_view, nullptr, visit, MPFROMP(&visited), MPFROMP(c.stops)), c.count) << c.stops;
        EXPECT_EQ(visited, c.visited);
    }
    // Without a callback the records are just counted. Starting from a, that is b, c and d, but
    // not a itself.
    EXPECT_EQ(cnrhForAllRecords(m_view, a, nullptr, 0, 0), 3u);
}

TEST_F(Cnrh, TellsWhatAnActionAppliesTo)
{
    create(CV_TREE, CCS_MULTIPLESEL);
    FileRecord* a = add("a");
    FileRecord* b = add("b");
    const auto source = [&](PRECORDCORE record) {
        const auto [first, kind] = cnrhQuerySourceRecords(m_view, record);
        return nameOf(first) + ' ' + std::to_string(static_cast<int>(kind));
    };
    select(b);
    // With just b selected, no record stands for the container (1), the unselected a for itself
    // (4), and b for a selection of one (2).
    EXPECT_EQ((Rows{source(nullptr), source(a), source(b)}), (Rows{"none 1", "a 4", "b 2"}));
    EXPECT_EQ(cnrhSelectAll(m_view, TRUE), 2u);
    // With several selected, the first of them is returned (3), whichever was asked about.
    EXPECT_EQ(source(b), "a 3");
    cnrhSelectAll(m_view, FALSE);
    // Selecting all reports a alone, since b was selected already, though the call above still
    // counts both.
    EXPECT_EQ(told(), (Rows{"+b", "+a", "-a", "-b"}));
}

TEST_F(Cnrh, MovesRecordsWithTheirChildren)
{
    create();
    FileRecord* group = add("group");
    add("b", group);
    add("f", group);
    FileRecord* d = add("d");
    add("inner", d);
    FileRecord* z = add("z");

    // A record cannot be moved behind itself.
    EXPECT_FALSE(cnrhMoveRecord(m_view, d, d));
    // Places group after d on the same level; both keep their children.
    EXPECT_TRUE(cnrhMoveRecord(m_view, group, d));
    EXPECT_EQ(m_view.rows(), (Rows{"d", "  inner", "group", "  b", "  f", "z"}));
    // Makes d a child of group, sorted by name between b and f, and its own child goes down a
    // level with it.
    EXPECT_TRUE(cnrhMoveTree(m_view, d, group, byName));
    EXPECT_TRUE(cnrhMoveTree(m_view, z, group, byName));
    EXPECT_EQ(m_view.rows(), (Rows{"group", "  b", "  d", "    inner", "  f", "  z"}));
}

TEST_F(Cnrh, FindsTheRecordUnderAPointAfterScrolling)
{
    create();
    FileRecord* group = add("group");
    FileRecord* last = nullptr;
    for (int i = 0; i < 40; ++i)
        last = add("row" + std::to_string(i), group);
    const auto scroll = [&](PRECORDCORE record, BOOL keepParent) {
        const ScrollResult result = cnrhScrollToRecord(m_view, record, CMA_TEXT, keepParent);
        // Handles the queued messages so that the next call measures the view after scrolling.
        test::dispatchMessages();
        return result;
    };
    // Keeping the parent in sight takes precedence over the record: group is still visible
    // afterwards, and last needs a second scroll without keepParent.
    EXPECT_EQ(scroll(last, TRUE), ScrollResult::Done);
    EXPECT_EQ(scroll(group, FALSE), ScrollResult::AlreadyVisible);
    EXPECT_EQ(scroll(last, FALSE), ScrollResult::Done);
    EXPECT_EQ(scroll(last, FALSE), ScrollResult::AlreadyVisible);
    // A record below a collapsed parent is not displayed and has no rectangle to scroll to.
    EXPECT_EQ(scroll(add("hidden", add("closed", nullptr, CRA_COLLAPSED)), FALSE), ScrollResult::NoRecordRect);

    const POINTL icon = m_view.pointOf("row37", CMA_ICON);
    POINTL onDesktop = icon;
    WinMapWindowPoints(m_view, HWND_DESKTOP, &onDesktop);
    RECTL found{};
    EXPECT_EQ(nameOf(cnrhFindRecordFromPoint(m_view, &onDesktop, &found, CMA_ICON | CMA_TEXT, FIND_DESKTOPCOORDS)),
              "row37");
    // The point went in as desktop coordinates, but the rectangle comes back in those of the
    // container.
    EXPECT_TRUE(found.contains(icon));
    // The point lies on the icon, so a search limited to the text finds nothing, nor does one in
    // the right half of a view that is not split.
    EXPECT_EQ(cnrhFindRecordFromPoint(m_view, &icon, nullptr, CMA_TEXT, 0), nullptr);
    EXPECT_EQ(cnrhFindRecordFromPoint(m_view, &icon, nullptr, CMA_ICON, FIND_RIGHTSPLIT), nullptr);
}

TEST_F(Cnrh, ShowsAContextMenuForARecord)
{
    constexpr USHORT Verify = 1222;
    create();
    FileRecord* record = add("package");
    const HWND menu = WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, m_owner, HWND_TOP, 1220);
    const MENUITEM item{.id = Verify};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Verify"));
    USHORT command = 0;
    m_answer = [&](ULONG msg, MPARAM mp1, MPARAM mp2) {
        // Tested first, because the upper half of mp1 is a notification code in WM_CONTROL but not
        // in WM_COMMAND.
        if (msg == WM_COMMAND)
            command = SHORT1FROMMP(mp1);
        else if (SHORT2FROMMP(mp1) == CN_CONTEXTMENU)
            cnrhShowContextMenu(m_view, pointerFrom<RECORDCORE>(mp2), menu, m_owner);
        return 0;
    };
    // Without a menu the call fails and must not leave source emphasis on the record.
    EXPECT_FALSE(cnrhShowContextMenu(m_view, record, NULLHANDLE, m_owner));
    EXPECT_FALSE(record->flRecordAttr & CRA_SOURCE);
    m_view.openMenu("package");
    // The emphasis lasts while the menu is open.
    EXPECT_TRUE(record->flRecordAttr & CRA_SOURCE);
    m_view.chooseMenu({"Verify"});
    EXPECT_EQ(command, Verify);
}

TEST_F(Cnrh, DrawsTheTextOfADisabledRecord)
{
    create();
    const test::Canvas canvas(100, 20);
    OWNERITEM item{m_view, canvas, CRA_SELECTED, {0, 0, 100, 20}, CMA_TEXT, add("i")};
    // Returning FALSE leaves the drawing to the container; just the disabled record is drawn here.
    EXPECT_FALSE(cnrhOwnerDrawRecord(&item, 0));
    item.fsAttribute |= CRA_DISABLED;
    EXPECT_TRUE(cnrhOwnerDrawRecord(&item, 0));
    // The pixel lies far to the right of the narrow "i", so it shows the background of the
    // selection and not the text.
    EXPECT_EQ(GpiQueryPel(canvas, {90, 15}), WinQuerySysColor(SYSCLR_SHADOWHILITEBGND));
}

TEST_F(Cnrh, DragsARecordToTheWindowThatTakesIt)
{
    create();
    FileRecord* record = add("file");
    Rows dropped;
    m_answer = [&](ULONG msg, MPARAM mp1, MPARAM mp2) {
        // Tested before the notification code, since mp1 is a pointer in this message.
        if (msg == DM_DROP)
            dropped.push_back(pointerFrom<DRAGINFO>(mp1)->items.at(0).sourceName);
        else if (SHORT2FROMMP(mp1) == CN_INITDRAG)
            cnrhInitDrag(m_view, pointerFrom<RECORDCORE>(mp2), CN_INITDRAG, "<file>", DO_MOVEABLE);
        return TRUE;
    };
    const POINTL start = m_view.pointOf("file");
    // One function passed to drive polls this flag while the other sets it, once the button is
    // released, so messages are dispatched throughout the drag.
    std::atomic<bool> done = false;
    test::drive([&] { test::dispatchUntil([&] { return done.load(); }); },
                [&] {
                    m_view.pressMouse(start, test::Button::Right);
                    m_view.releaseMouse({start.x, start.y - 100}, test::Button::Right);
                    done = true;
                });
    EXPECT_EQ(dropped, Rows{"file"});
    EXPECT_FALSE(record->flRecordAttr & CRA_SOURCE);

    // With 0 in place of CN_INITDRAG the record is picked up for a lazy drag. It stays marked
    // until DrgLazyDrop delivers it, which makes the second drop.
    ASSERT_TRUE(cnrhInitDrag(m_view, record, 0, "<file>", DO_COPYABLE));
    EXPECT_TRUE(record->flRecordAttr & CRA_PICKED);
    EXPECT_TRUE(DrgLazyDrop(m_owner));
    EXPECT_EQ(dropped.size(), 2u);
    EXPECT_FALSE(record->flRecordAttr & CRA_PICKED);
}

TEST(CnrhDates, ConvertsFileAndClockTimes)
{
    const auto text = [](CDATE date, CTIME time) {
        return std::vector<int>{date.year, date.month, date.day, time.hours, time.minutes, time.seconds};
    };
    // File dates count years from 1980, so 127 gives 2107, and file times count seconds in pairs,
    // so 29 gives 58.
    EXPECT_EQ(text(cnrhDateDos2Win({31, 12, 127}), cnrhTimeDos2Win({29, 59, 23})),
              (std::vector{2107, 12, 31, 23, 59, 58}));

    // The fields are hours, minutes, seconds, hundredths, day, month and year. Their values all
    // differ, so a mix-up would show.
    const DATETIME now{1, 2, 3, 4, 5, 6, 2000};
    CDATE date{};
    CTIME time{};
    // Either result may be left out by passing null, but a null source fails.
    EXPECT_TRUE(cnrhDateTimeDos2Win(&now, &date, nullptr) && cnrhDateTimeDos2Win(&now, nullptr, &time));
    EXPECT_EQ(text(date, time), (std::vector{2000, 6, 5, 1, 2, 3}));
    EXPECT_FALSE(cnrhDateTimeDos2Win(nullptr, &date, &time));
}

} // namespace
