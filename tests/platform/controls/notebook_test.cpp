/*
 * Builds a notebook of twelve pages and checks which page shows, where the focus goes and what is
 * reported as tabs are chosen by mouse, by keys and by shared mnemonics. The constructor fills
 * m_ids and m_pages in the order of Tabs, so one index stands for the tab, its page id and its
 * page window. The pages use the same dialog procedure as the book's dialog, so their
 * notifications land in the same record.
 */
#include "tests/platform/controls/fixture.h"

#include <os2/notebook.h>

namespace {

// The tests use positions in this table as page numbers, for example 3 for "~Config.sys" and 7 for
// "~Requires", so moving an entry shifts their expectations.
constexpr struct {
    PCSZ text;
    USHORT kind;
} Tabs[] = {{"~General", BKA_MAJOR}, {"~Description", BKA_MINOR}, {"~Keywords", BKA_MINOR}, {"~Config.sys", BKA_MAJOR},
            {"~Object", BKA_MAJOR},  {"~WPS class", BKA_MAJOR},   {"WPS class", BKA_MINOR}, {"~Requires", BKA_MAJOR},
            {"~Execute", BKA_MAJOR}, {"~Profile", BKA_MAJOR},     {"Profile", BKA_MINOR},   {"Browser", BKA_MAJOR}};

class Notebook : public SampleDialog {
protected:
    Notebook() : SampleDialog(id::BookDialog)
    {
        const HWND book = m_dialog[id::Book];
        for (const auto& tab : Tabs) {
            const USHORT style = tab.kind | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON;
            // BKA_LAST appends each page, which keeps the ids in the order of the table.
            m_ids.push_back(WinSendMsg(book, BKM_INSERTPAGE, 0, MPFROM2SHORT(style, BKA_LAST)));
            m_pages.push_back(WinLoadDlg(book, book, procedure, NULLHANDLE, id::Page, nullptr));
            WinSendMsg(book, BKM_SETTABTEXT, m_ids.back(), MPFROMP(tab.text));
            WinSendMsg(book, BKM_SETSTATUSLINETEXT, m_ids.back(), MPFROMP("General package info (1/3)"));
            EXPECT_TRUE(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, m_ids.back(), m_pages.back()));
        }
        // Building the book must not report a page selection, even for the page that shows first.
        EXPECT_EQ(codesFrom(id::Book), Codes{});
    }

    // Looks at every page instead of stopping at the first visible one, so a page that was not
    // hidden shows up as an extra index.
    std::vector<std::size_t> visiblePages() const
    {
        std::vector<std::size_t> visible;
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].isVisible())
                visible.push_back(i);
        return visible;
    }

    std::vector<MPARAM> m_ids;
    std::vector<test::Window> m_pages;
};

TEST_F(Notebook, EachOfTwelvePagesIsShownAloneAndTakesInput)
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        test::choosePage(m_dialog[id::Book], i);
        EXPECT_EQ(visiblePages(), std::vector{i});
        // Page 0 is already on top, so choosing it reports nothing.
        EXPECT_EQ(codesFrom(id::Book), i ? Codes{BKN_PAGESELECTED} : Codes{});
        m_pages[i][id::Name].type(std::to_string(i));
        EXPECT_EQ(m_pages[i][id::Name].text(), std::to_string(i));
    }
}

TEST_F(Notebook, KeysTurnPagesAndAFieldLosesTheFocusFirst)
{
    // Each row starts on the page where the previous one ended, so their order matters. In the
    // third, Alt+G goes to page 0 and Ctrl+PgUp wraps round to 11.
    const std::pair<PCSZ, std::size_t> turns[] = {
        {"Alt+K", 2}, {"Ctrl+PgDown", 3}, {"Alt+G, Ctrl+PgUp", 11}, {"Shift+Tab, Up", 10}, {"Shift+Tab, O", 4}};
    for (const auto& [keys, page] : turns) {
        // Puts the focus into the field of the current page, so that each turn has a focus to take
        // away.
        m_dialog.press("Alt+N");
        events();
        m_dialog.press(keys);
        EXPECT_EQ(visiblePages(), std::vector{page}) << keys;
        const Events seen = events();
        // Guards the two accesses below. More events may follow, as when a row turns two pages.
        ASSERT_GE(seen.size(), 2u) << keys;
        EXPECT_EQ(seen[0], Event(id::Name, EN_KILLFOCUS)) << keys;
        EXPECT_EQ(seen[1], Event(id::Book, BKN_PAGESELECTED)) << keys;
    }
    m_dialog.press("Tab");
    EXPECT_TRUE(m_pages[4][id::Name].hasFocus());
}

TEST_F(Notebook, ALetterThatSeveralItemsShowOnlyMovesTheFocusOnAmongThem)
{
    // Pressing Alt+C three times goes to the Cancel button, to the tab of page 3, which turns the
    // page, and back to the button with page 3 still showing.
    const struct {
        PCSZ keys;
        USHORT focus;
        std::size_t page;
        /// The commands and clicks that the keys gave.
        Events presses;
    } cases[] = {
        // "~Cancel" and the tab "~Config.sys".
        {"Alt+C", DID_CANCEL, 0, {}},
        {"Alt+C, Alt+C", id::Book, 3, {}},
        {"Alt+C, Alt+C, Alt+C", DID_CANCEL, 3, {}},
        // The default button and the tab "~Object".
        {"Alt+O", DID_OK, 0, {}},
        // The tab "~Requires" and a check box on each page, of which one is shown at a time.
        {"Alt+R", id::Check, 0, {}},
        {"Alt+R, Alt+R", id::Book, 7, {}},
        {"Alt+R, Alt+R, Alt+R", id::Check, 7, {}},
        // What one item alone shows works as before.
        {"Alt+H", id::Name, 0, {{id::Help, WM_COMMAND}}},
        {"Alt+K", id::Book, 2, {}},
        {"Alt+C, Alt+N", id::Name, 0, {}},
    };
    for (const auto& c : cases) {
        // Returning to page 0 and to the name field gives every case the same start, whatever page
        // the last one left.
        test::choosePage(m_dialog[id::Book], 0);
        m_dialog.press("Alt+N");
        events();
        m_dialog.press(c.keys);
        const HWND focus = WinQueryFocus();
        EXPECT_EQ(WinQueryWindowUShort(focus, QWS_ID), c.focus) << c.keys;
        // Every page has a check box with the same id, so the id alone would not reveal a focus on
        // a hidden page.
        EXPECT_TRUE(WinIsWindowVisible(focus)) << c.keys;
        EXPECT_EQ(visiblePages(), std::vector{c.page}) << c.keys;
        Events presses = events();
        // Focus changes and page turns are expected here and dropped; what remains would show that
        // a shared letter pressed something.
        std::erase_if(presses, [](const Event& event) {
            return event.second != WM_COMMAND && event != Event(id::Check, BN_CLICKED);
        });
        EXPECT_EQ(presses, c.presses) << c.keys;
        EXPECT_FALSE(m_pages[c.page][id::Check].isChecked()) << c.keys;
    }
}

TEST_F(Notebook, PagesAreFoundByPlaceAndKind)
{
    const auto find = [&](MPARAM from, USHORT place, USHORT kind = 0) {
        return send(id::Book, BKM_QUERYPAGEID, from, MPFROM2SHORT(place, kind));
    };
    EXPECT_EQ(find(m_ids[0], BKA_NEXT), m_ids[1]);
    // Pages 1 and 2 are minor, so the next major one is 3.
    EXPECT_EQ(find(m_ids[0], BKA_NEXT, BKA_MAJOR), m_ids[3]);
    // Page 11 is major, which leaves 10 as the last minor one.
    EXPECT_EQ(find(0, BKA_LAST, BKA_MINOR), m_ids[10]);
    EXPECT_EQ(find(m_ids[11], BKA_NEXT), 0u);
    EXPECT_EQ(find(999, BKA_NEXT), 0u);

    // The halves are swapped compared with the query: here the kind comes first and the place
    // second. The new page goes between 0 and 1, while m_ids keeps its old entries.
    const MPARAM inserted = send(id::Book, BKM_INSERTPAGE, m_ids[0], MPFROM2SHORT(BKA_MINOR, BKA_NEXT));
    EXPECT_EQ(find(m_ids[0], BKA_NEXT), inserted);
    EXPECT_EQ(find(inserted, BKA_NEXT), m_ids[1]);
}

} // namespace
