/*
 * Checks a container control through the messages it takes, the rows it shows and the
 * notifications its owner gets. A test builds the window with create(), fills it with add() or
 * allocate(), then sends messages or plays mouse and keys through m_view. Rows are compared as
 * text: children are indented by two spaces, and columns are joined by a bar. Calling told()
 * empties the owner's log, so each comparison covers just what happened since the call before.
 */
#include "tests/rtl/container/fixture.h"
#include "tests/support/canvas.h"

#include <os2/profiles.h>
#include <os2/resources.h>
#include <os2/threads.h>

#include <atomic>

namespace {

using Container = ContainerTest;

TEST_F(Container, ShowsCopiesUntilARecordIsInvalidated)
{
    create();
    auto text = std::make_unique<std::string>("a text that lives on the heap");
    PRECORDCORE record = allocate("");
    cnrhInsertRecords(m_view, nullptr, record, TRUE, text->c_str(), 0, 1);
    // The string is gone before the first paint, so the row can show it only from a copy the
    // container has made.
    text.reset();
    m_view.pixel({0, 0}); // paints
    EXPECT_EQ(m_view.rows(), Rows{"a text that lives on the heap"});

    // Assigning pszTree changes nothing on screen by itself; the invalidation makes the container
    // read it again. The markup and the non-ASCII byte must come out unchanged.
    record->pszTree = "<b>Gr\x81n</b>";
    EXPECT_TRUE(WinSendMsg(m_view, CM_INVALIDATERECORD, MPFROMP(&record), MPFROM2SHORT(1, CMA_TEXTCHANGED)));
    EXPECT_EQ(m_view.rows(), Rows{"<b>Gr\x81n</b>"});
}

TEST_F(Container, WritesFieldsInTheNationalFormat)
{
    // Runs once before and once after the profile is changed, with a new container each time, so
    // it does not matter when the settings are read.
    const auto show = [&] {
        create(CV_DETAIL | CA_DETAILSVIEWTITLES);
        setColumns();
        FileRecord* file = allocate("A.TXT");
        // Above 2,147,483,647 but within a ULONG, so a signed conversion would show a negative
        // number.
        file->size = 4'000'012'345;
        file->date = {5, 11, 2000};
        file->time = {0, 7, 9, 0};
        cnrhInsertRecords(m_view, nullptr, file, TRUE, nullptr, 0, 1);
        // This one is too short to have the fields.
        cnrhInsertRecords(m_view, nullptr, cnrhAllocRecords(m_view, sizeof(RECORDCORE), 1), TRUE, nullptr, 0, 1);
        return m_view.rows();
    };
    // Hour 0 becomes 12 AM on the twelve-hour clock. The short record gives four empty cells,
    // hence three bars: a column whose field lies beyond the end of a record must stay blank, not
    // read on.
    EXPECT_EQ(show(), (Rows{"A.TXT|4,000,012,345|11/05/2000|12:07:09 AM", "|||"}));
    EXPECT_EQ(m_view.titles(), "Name|Size|Date|Time");

    for (const auto& [key, value] : {std::pair{"iDate", "1"}, {"iTime", "1"}, {"sDate", "."}, {"sThousand", "'"}})
        PrfWriteProfileString(HINI_USERPROFILE, "PM_National", key, value);
    EXPECT_EQ(show().front(), "A.TXT|4'000'012'345|05.11.2000|00:07:09");
}

TEST_F(Container, RemovesWithChildrenAndTakesRecordsBack)
{
    create();
    FileRecord* group = add("group");
    FileRecord* child = add("child", group);
    add("grandchild", child);
    add("other");
    select(child);
    // Flags of 0 take the records out without freeing them, so child may still be read and
    // inserted below. The answer counts what is left at the top level, here just "other".
    EXPECT_EQ(remove(group, 0), 1);
    EXPECT_EQ(m_view.rows(), Rows{"other"});
    EXPECT_FALSE(child->flRecordAttr & CRA_SELECTED);

    const RECORDINSERT atStart{CMA_FIRST, nullptr, 1};
    // Child goes in as a top-level record before "other", which makes two. The grandchild does not
    // come back with it.
    EXPECT_EQ(WinSendMsg(m_view, CM_INSERTRECORD, MPFROMP(child), MPFROMP(&atStart)), 2u);
    EXPECT_EQ(m_view.rows(), (Rows{"child", "other"}));
    setColumns();
    setInfo({.flWindowAttr = CV_DETAIL}, CMA_FLWINDOWATTR);
    // The size was never assigned, so the 0 shows that the extra bytes of a new record start out
    // as zero.
    EXPECT_TRUE(m_view.rows().front().starts_with("child|0|"));

    // A count of 0 with no array means all records.
    EXPECT_EQ(WinSendMsg(m_view, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE)), 0u);
    EXPECT_EQ(m_view.rows(), Rows{});
}

TEST_F(Container, RefusesRecordsThatItCannotUse)
{
    create();
    FileRecord* parent = add("parent");
    PRECORDCORE child = add("child", parent);
    FileRecord* freed = add("freed");
    FileRecord* loop = allocate("loop");
    // Linked to itself, so inserting two records from here would meet the same one twice.
    loop->preccNextRecord = loop;
    // This frees the record. From here on the pointer serves just as a stale value that the
    // container has to recognise without following it.
    remove(freed);

    const RECORDINSERT one{CMA_END, nullptr, 1}, two{CMA_END, nullptr, 2}, underFreed{CMA_END, freed, 1};
    // Would hang the parent below its own child and so cut both off from the root.
    const TREEMOVE intoItself{parent, child, CMA_END};
    const struct {
        ULONG msg;
        MPARAM mp1, mp2;
        // Removal reports failure as -1 because 0 is a proper answer there, meaning that no
        // records are left. The other messages fail with 0.
        LONG answer;
    } cases[] = {
        {CM_INSERTRECORD, MPFROMP(parent), MPFROMP(&one), 0},
        {CM_INSERTRECORD, MPFROMP(freed), MPFROMP(&one), 0},
        {CM_INSERTRECORD, MPFROMP(loop), MPFROMP(&two), 0},
        {CM_INSERTRECORD, MPFROMP(loop), MPFROMP(&underFreed), 0},
        {CM_REMOVERECORD, MPFROMP(&freed), MPFROM2SHORT(1, CMA_FREE), -1},
        {CM_REMOVERECORD, 0, MPFROM2SHORT(1, CMA_FREE), -1},
        {CM_INVALIDATERECORD, MPFROMP(&freed), 1, 0},
        {CM_FREERECORD, MPFROMP(&child), 1, 0},
        {CM_SETRECORDEMPHASIS, MPFROMP(freed), MPFROM2SHORT(TRUE, CRA_SELECTED), 0},
        {CM_MOVETREE, MPFROMP(&intoItself), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LONGFROMMP(WinSendMsg(m_view, c.msg, c.mp1, c.mp2)), c.answer) << &c - cases;
    // None of the refused calls may have changed the tree on its way to failing.
    EXPECT_EQ(m_view.rows(), (Rows{"parent", "  child"}));
    // The loop record was never inserted, so it can be freed, unlike child above, which is still
    // in the tree. With a count of 1 its link to itself is not followed.
    EXPECT_TRUE(WinSendMsg(m_view, CM_FREERECORD, MPFROMP(&loop), 1));
}

TEST_F(Container, TellsItsOwnerWhatTheUserDoes)
{
    create();
    FileRecord* group = add("group", nullptr, CRA_COLLAPSED);
    add("child", group);
    add("last");

    m_view.clickRow("last");
    EXPECT_EQ(told(), Rows{"+last"});
    // The selection moves before the enter notification is sent, and a double click leaves the
    // group collapsed.
    m_view.doubleClickRow("group");
    EXPECT_EQ(told(), (Rows{"-last", "+group", "enter group"}));
    EXPECT_TRUE(group->flRecordAttr & CRA_COLLAPSED);

    // Right expands the group and leaves the cursor on it; Down then moves to the child that has
    // become visible.
    m_view.press("Right, Down, Return, F1");
    EXPECT_EQ(told(), (Rows{"-group", "+child", "enter child", "help child"}));
    // Compares the whole attribute word, so the collapsed and selected bits must both have gone.
    EXPECT_EQ(group->flRecordAttr, CRA_EXPANDED);

    m_view.openMenu("last");
    m_view.openBackgroundMenu();
    EXPECT_EQ(told(), (Rows{"menu last", "menu none"}));
    // Opening a menu on another row reports that row but does not move the selection.
    EXPECT_EQ(m_view.selectedRows(), Rows{"  child"});
}

TEST_F(Container, SelectsNothingInPlaceOfARemovedRecord)
{
    create();
    FileRecord* first = add("first");
    FileRecord* second = add("second");
    add("third");
    m_view.clickRow("first");
    // Throws away the "+first" of the click, so that the next check sees just what the removal
    // causes.
    told();
    remove(first);
    EXPECT_EQ(told(), Rows{});
    EXPECT_EQ(m_view.selectedRows(), Rows{});

    // The notification for the record that goes is already due.
    m_view.clickRow("third");
    told();
    // Selecting second first reports that third loses the selection. The owner answers this by
    // freeing second, so a following "+second" would refer to a freed record and must not be sent.
    m_answer = [&](ULONG, MPARAM, MPARAM) { return remove(second); };
    select(second);
    EXPECT_EQ(told(), Rows{"-third"});
}

TEST_F(Container, SortsEveryLevelAndKeepsTheSelection)
{
    create(CV_TREE, CCS_MULTIPLESEL);
    FileRecord* group = add("m");
    for (const PCSZ name : {"z", "x", "y"})
        add(name, group);
    add("a");
    // With CCS_MULTIPLESEL the second click adds to the selection, so one record on each level is
    // selected before the sort.
    m_view.clickRow("z");
    m_view.clickRow("a");
    EXPECT_TRUE(WinSendMsg(m_view, CM_SORTRECORD, reinterpret_cast<MPARAM>(byName)));
    EXPECT_EQ(m_view.rows(), (Rows{"a", "m", "  x", "  y", "  z"}));
    EXPECT_EQ(m_view.selectedRows(), (Rows{"a", "  z"}));
}

TEST_F(Container, ShowsWhatItsOwnerDrawsForAnIcon)
{
    create(CV_TREE | CV_ICON | CA_OWNERDRAW);
    setInfo({.slBitmapOrIcon = {37, 16}}, CMA_SLBITMAPORICON);
    PRECORDCORE record = add("two\nlines");
    // The handler captures this by reference, so a later assignment changes what the next drawing
    // shows.
    LONG color = test::Red;
    m_answer = [&](ULONG, MPARAM, MPARAM mp2) {
        const OWNERITEM& item = *pointerFrom<OWNERITEM>(mp2);
        if (item.idItem == CMA_ICON) {
            EXPECT_EQ(item.rclItem.width(), 37);
            WinFillRect(item.hps, item.rclItem, color);
        }
        // FALSE leaves the drawing of the item to the container; just the icon part is filled
        // above.
        return FALSE;
    };
    const auto showsColor = [&] { return m_view.pixel(m_view.pointOf("two", CMA_ICON)) == color; };
    // Waits with a running message loop, since the owner's drawing need not be on screen after the
    // first paint.
    EXPECT_TRUE(test::dispatchUntil(showsColor));
    color = test::Green;
    // The container cannot know that the owner's colour has changed, so the record has to be
    // invalidated for the icon to be asked for again.
    WinSendMsg(m_view, CM_INVALIDATERECORD, MPFROMP(&record), MPFROM2SHORT(1, CMA_ERASE));
    EXPECT_TRUE(test::dispatchUntil(showsColor));
}

TEST_F(Container, KeepsTheRowsLevelOnBothSidesOfTheSplitBar)
{
    create(CV_DETAIL | CA_DETAILSVIEWTITLES);
    setInfo({.pFieldInfoLast = setColumns(), .xVertSplitbar = 100}, CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR);
    // Far more rows than fit into a height of 200, so the last one can be reached only by
    // scrolling, which both sides must do together.
    for (int i = 0; i < 50; ++i)
        add("file" + std::to_string(i));

    const POINTL left = m_view.pointOf("file49");
    RECTL viewport{};
    ASSERT_TRUE(WinSendMsg(m_view, CM_QUERYVIEWPORTRECT, MPFROMP(&viewport), FALSE));
    EXPECT_EQ(viewport.width(), 100);
    // The bar is at 100, so x = 200 lies to its right, at the height where the left side shows
    // file49.
    const POINTL right{200, left.y};
    EXPECT_EQ(nameOf(cnrhFindRecordFromPoint(m_view, &right, nullptr, CMA_TEXT, FIND_RIGHTSPLIT)), "file49");
    m_view.click(right);
    m_view.press("Up");
    EXPECT_EQ(told(), (Rows{"+file49", "-file49", "+file48"}));
}

TEST_F(Container, GivesARowOfTwoLinesInTheTreeItsHeight)
{
    create();
    const auto heightOf = [&](PRECORDCORE record) {
        const QUERYRECORDRECT query{record, FALSE, CMA_TEXT};
        RECTL rect{};
        EXPECT_TRUE(WinSendMsg(m_view, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&query)));
        return rect.yTop - rect.yBottom;
    };
    PRECORDCORE records[] = {add("one"), add("two"), add("three")};
    const LONG line = heightOf(records[0]);
    EXPECT_GT(line, 0);

    // The row grows after it has been inserted, so its height must be measured again and not kept
    // from the first layout.
    records[1]->pszTree = "two\nlines";
    EXPECT_TRUE(WinSendMsg(m_view, CM_INVALIDATERECORD, MPFROMP(&records[1]), MPFROM2SHORT(1, CMA_TEXTCHANGED)));
    test::dispatchMessages();
    EXPECT_GT(heightOf(records[1]), line);
    EXPECT_EQ(heightOf(records[2]), line);

    remove(records[1]);
    // "three" moves up into the place of the tall row and must not inherit its height.
    EXPECT_EQ(heightOf(records[2]), line);
    const PRECORDCORE tall = add("four\nlines");
    test::dispatchMessages();
    EXPECT_GT(heightOf(tall), line);
    EXPECT_EQ(heightOf(records[0]), line);
}

TEST_F(Container, IsFilledByAnotherThread)
{
    create(CV_DETAIL);
    // Written by the worker and read by the message loop of this thread, hence atomic.
    std::atomic<bool> done = false;
    TID thread = 0;
    DosCreateThread(&thread, [&] {
        setColumns();
        for (int round = 0; round < 200; ++round) {
            WinSendMsg(m_view, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
            add("first");
            select(add("second"));
        }
        done = true;
    });
    // Messages sent by the worker are answered on the thread that owns the window. Waiting for the
    // thread without dispatching first would leave both sides waiting for each other.
    EXPECT_TRUE(test::dispatchUntil([&] { return done.load(); }));
    DosWaitThread(thread);
    EXPECT_EQ(m_view.rows().size(), 2u);
    // One line for each of the 200 rounds: emptying the container while "second" is selected must
    // not add a "-second".
    EXPECT_EQ(told(), Rows(200, "+second"));
}

} // namespace
