#include "tests/builder/notebooks/fixture.h"

namespace {

using ScriptNotebook = NotebookTest;
using test::Window;

/// As "1 TEXT,2 README,".
std::string rowsOf(HWND container)
{
    std::string rows;
    for (MRESULT row = WinSendMsg(container, CM_QUERYRECORD, 0, CMA_FIRST); row;
         row = WinSendMsg(container, CM_QUERYRECORD, row, CMA_NEXT))
        rows += std::to_string(pointerFrom<PageRow>(row)->index) + ' ' + pointerFrom<PageRow>(row)->type + ',';
    return rows;
}

void clickFirstRow(Window container, test::Button button = test::Button::Left)
{
    const QUERYRECORDRECT query{pointerFrom<RECORDCORE>(WinSendMsg(container, CM_QUERYRECORD, 0, CMA_FIRST))};
    RECTL row{};
    WinSendMsg(container, CM_QUERYRECORDRECT, MPFROMP(&row), MPFROMP(&query));
    container.click({row.xLeft + 10, row.yBottom + row.height() / 2}, button);
}

Window openFromAddButton(Window page, std::string_view item, std::string_view title)
{
    page[id::PagesAdd].click();
    page.chooseMenu({item});
    return Window::find(title);
}

TEST_F(ScriptNotebook, TheRootTagKeepsItsLastEditHoweverTheDialogEnds)
{
    SCDorvakTag document;
    for (const PCSZ key : {"Return", "Esc"}) {
        document = SCDorvakTag();
        const bool confirmed = edit(document, [&](Window dialog) {
            dialog[id::DorvakOs4x].click();
            dialog[id::DorvakCodepage].replaceText("850");
            EXPECT_TRUE(turnTo(dialog, id::ScriptPage)[id::ScriptText].text().starts_with(
                "<DORVAK OS=\"OS2_4X\" CODEPAGE=850>\n"));
            turnTo(dialog, id::GroupTagPage)[id::GroupAdd].click();
            turnTo(dialog, id::DorvakTagPage)[id::DorvakMajor].replaceText("1");
            dialog[id::DorvakMinor].replaceText("23");
            dialog.press(key);
        });
        EXPECT_EQ(confirmed, key == std::string("Return"));
        EXPECT_EQ(document.getVersion(), 1u << 16 | 23) << key;
    }

    const auto script = document.write(true);
    edit(document, [&](Window dialog) {
        EXPECT_EQ(turnTo(dialog, id::ScriptPage)[id::ScriptText].text(), script);
        dialog.close();
    });
    EXPECT_EQ(document.write(true), script);
}

TEST_F(ScriptNotebook, APageOfEachTypeIsAdded)
{
    const struct {
        PCSZ item, title;
        ULONG nextText, nextIndex, text;
    } types[] = {
        {"Add text", "TEXT page type", id::TextNextText, id::TextNextIndex, id::TextText},
        {"Add readme", "README page", id::ReadmeNextText, id::ReadmeNextIndex, id::ReadmeIntroduction},
        {"Add container", "CONTAINER page type", id::ContainerNextText, id::ContainerNextIndex, id::ContainerText},
        {"Add configure", "CONFIGURE page type", id::ConfigureNextText, id::ConfigureNextIndex, id::ConfigureText},
    };
    test::writeFile("C:\\READ.ME", "Read me");
    SCDorvakTag document;
    edit(document, [&](Window dialog) {
        const auto page = turnTo(dialog, id::PageTagPage);
        openFromAddButton(page, "Add text", "TEXT page type").press("Esc");
        for (const auto& type : types) {
            const auto form = openFromAddButton(page, type.item, type.title);
            form[type.nextText].type("Go");
            form[type.nextIndex].replaceText("1234");
            form[type.text].type(type.item);
            if (type.text == id::ReadmeIntroduction) {
                importFile(form[id::ReadmeImport], "C:\\READ.ME");
                form[id::ReadmeFlow].click();
            }
            form[id::ScriptHelp].click();
            form[DID_OK].click();
        }
        EXPECT_EQ(rowsOf(page[id::PagesContainer]), "1 TEXT,2 README,3 CONTAINER,4 CONFIGURE,");
        dialog[DID_CANCEL].click();
    });

    ASSERT_EQ(document.getBody().countPages(), std::size(types));
    for (const auto& page : document.getBody().list<SCPageTag>()) {
        EXPECT_EQ(page.getNextButton().write(true), "<NEXTBUTTON TARGET=123>Go</NEXTBUTTON>");
        EXPECT_EQ(page.getText(), types[page.getId() - 1].item);
        EXPECT_EQ(page.getReadme().write(true), page.getId() == 2 ? "<README FORMAT=FLOW>Read me</README>" : "");
    }
}

TEST_F(ScriptNotebook, PagesAreEditedAndRemovedAndNewOnesGetAFreeIndex)
{
    SCDorvakTag document;
    auto& body = document.getBody();
    body.addPage();
    SCPageTag& readme = *body.addPage();
    readme.setIndex(2);
    readme.setType(SCPageType::Readme);
    readme.setText("Please read");
    readme.setReadmeText("One\nTwo");

    edit(document, [](Window dialog) {
        const auto page = turnTo(dialog, id::PageTagPage);
        const auto rows = page[id::PagesContainer];
        clickFirstRow(rows);
        page[id::PagesRemove].click();
        page[id::PagesRemove].click();
        openFromAddButton(page, "Add container", "CONTAINER page").press("Return");
        EXPECT_EQ(rowsOf(rows), "2 README,3 CONTAINER,");

        clickFirstRow(rows);
        const auto cancelled = openFromAddButton(page, "Edit", "README page");
        cancelled[id::ReadmeIntroduction].replaceText("Dropped");
        cancelled.close();

        clickFirstRow(rows, test::Button::Right);
        page.chooseMenu({"Edit"});
        const auto form = Window::find("README page");
        form[id::ReadmeIndex].replaceText("9");
        form.press("Return");
        EXPECT_EQ(rowsOf(rows), "9 README,3 CONTAINER,");
        dialog[DID_OK].click();
    });
    EXPECT_EQ(body.getPage(1)->write(true),
              "<PAGE INDEX=9 TYPE=README>\n\n\t<TEXT>Please read</TEXT>\n\t<README>One\nTwo</README>\n</PAGE>");

    // The first notebook was closed with a row selected.
    edit(document, [](Window dialog) {
        const auto page = turnTo(dialog, id::PageTagPage);
        page[id::PagesRemove].click();
        EXPECT_EQ(rowsOf(page[id::PagesContainer]), "9 README,3 CONTAINER,");
        dialog[DID_OK].click();
    });
}

} // namespace
