/*
 * Builds the two notebook dialogs from tables of pages and ends them. The pages share the
 * notebook's parameter and edit the package or document it names, while the last page shows the
 * resulting script. Turning to that page makes it write the text anew; OK, Cancel and closing
 * first have the pages store their fields and then dismiss the dialog with the result.
 */
#include "builder/gui/notebook_pages.h"
#include "builder/gui/page_support.h"
#include "builder/gui/page_table.h"

#include <os2/notebook.h>

namespace {

constexpr auto Major = TabStyle::Major;
constexpr auto Minor = TabStyle::Minor;

/// A notebook dialog whose last page is a browser.
class Notebook {
public:
    bool handle(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        switch (msg) {
        // Handled even when command ignores the id, since the default dialog procedure would
        // dismiss the dialog on any WM_COMMAND.
        case WM_COMMAND: command(SHORT1FROMMP(mp1)); return true;
        case WM_CLOSE: command(DID_CANCEL); return true;
        case WM_CONTROL:
            if (SHORT2FROMMP(mp1) == BKN_PAGESELECTED)
                turnedTo(pointerFrom<PAGESELECTNOTIFY>(mp2)->ulPageIdNew);
            return true;
        }
        return false;
    }

protected:
    Notebook(HWND hwnd, NOTEBOOKPARAM& parameter, ULONG book, ULONG showScript, std::vector<PAGEENTRY> pages)
        : m_hwnd(hwnd), m_table{WinWindowFromID(hwnd, book), std::move(pages)}, m_showScript(showScript)
    {
        for (PAGEENTRY& page : m_table.pages)
            page.createParameter = &parameter;
        nbInsertPages(&m_table);
    }

private:
    void command(ULONG id)
    {
        if (id != DID_OK && id != DID_CANCEL)
            return;
        // Sent, not posted, so that the text of a field that still has the focus is stored before
        // the dialog ends. Cancel stores too; a caller that wants to drop the changes has to work
        // on a copy.
        for (const PAGEENTRY& page : m_table.pages)
            WinSendMsg(page.window, PGM_STOREFIELDS);
        WinDismissDlg(m_hwnd, id == DID_OK ? NotebookConfirmed : NotebookCancelled);
    }

    void turnedTo(ULONG pageId)
    {
        // `pages` mustn't be empty for back(). The message is posted, so the text is written after
        // the control has finished with this notification.
        if (const PAGEENTRY& browser = m_table.pages.back(); pageId == browser.pageId)
            WinPostMsg(browser.window, m_showScript);
    }

    HWND m_hwnd;
    PAGETABLE m_table;
    ULONG m_showScript;
};

// Tabs follow this order, and a Minor page belongs under the Major one before it, as Keywords
// under General. The browser has to be last, where turnedTo looks for it.
struct PackageNotebook : Notebook {
    PackageNotebook(HWND hwnd, NOTEBOOKPARAM& parameter)
        : Notebook(hwnd, parameter, id::PackageBook, PGM_SHOWPCKSCRIPT,
                   {
                       {id::GeneralPage, fnwpPageGeneral, Major, G_Texts.general},
                       {id::DescriptionPage, fnwpPageDescription, Minor, G_Texts.description},
                       {id::KeywordsPage, fnwpPageKeywords, Minor, G_Texts.keywords},
                       {id::ConfigSysPage, fnwpPageConfigSys, Major, G_Texts.configSys},
                       {id::ObjectPage, fnwpPageCreateObject, Major, G_Texts.createObject},
                       {id::RegisterPage, fnwpPageRegisterClass, Major, G_Texts.registerClass},
                       {id::ReplacePage, fnwpPageReplaceClass, Minor, G_Texts.replaceClass},
                       {id::RequiresPage, fnwpPageRequires, Major, G_Texts.requirements},
                       {id::ExecutePage, fnwpPageExecute, Major, G_Texts.execute},
                       {id::ClearProfilePage, fnwpPageClearProfile, Major, G_Texts.clearProfile},
                       {id::WriteProfilePage, fnwpPageWriteProfile, Minor, G_Texts.writeProfile},
                       {id::PckScriptPage, fnwpPagePckScript, Major, G_Texts.browser},
                   })
    {}
};

struct ScriptNotebook : Notebook {
    ScriptNotebook(HWND hwnd, NOTEBOOKPARAM& parameter)
        : Notebook(hwnd, parameter, id::ScriptBook, PGM_SHOWSCRIPT,
                   {
                       {id::DorvakTagPage, fnwpPageDorvakTag, Major, G_Texts.dorvakTag},
                       {id::HeadTagPage, nullptr, Major, G_Texts.headTag},
                       {id::GroupTagPage, nullptr, Major, G_Texts.groupTag},
                       {id::BodyTagPage, nullptr, Major, G_Texts.bodyTag},
                       {id::PageTagPage, fnwpPagePageTag, Major, G_Texts.pageTag},
                       {id::ScriptPage, fnwpPageScript, Major, G_Texts.browser},
                   })
    {}
};

/// Shows the script text of what the notebook edits.
template <class Tag, ULONG Field, ULONG ShowMessage>
class BrowserPage {
public:
    // std::get throws if the parameter names the other kind of object, so a browser page fits only
    // the notebook that edits its Tag. The reference is to the live object, so later changes show
    // up at the next ShowMessage.
    BrowserPage(HWND hwnd, const NOTEBOOKPARAM& parameter) : m_hwnd(hwnd), m_tag(*std::get<Tag*>(parameter.edited)) {}

    bool handle(ULONG msg, MPARAM, MPARAM)
    {
        if (msg == ShowMessage)
            showLines(m_hwnd, Field, m_tag.write(true));
        // The two other messages are swallowed, so that a command on the page doesn't dismiss the
        // page itself.
        return msg == ShowMessage || msg == WM_COMMAND || msg == WM_CONTROL;
    }

private:
    HWND m_hwnd;
    const Tag& m_tag;
};

} // namespace

MRESULT fnwpPackageNotebook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<PackageNotebook>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpScriptNotebook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<ScriptNotebook>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpPagePckScript(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The last argument has to be the message that PackageNotebook gives its base, or turning to
    // the page would show nothing.
    return dispatchTo<BrowserPage<SCPckTag, id::PckScriptText, PGM_SHOWPCKSCRIPT>>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpPageScript(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<BrowserPage<SCDorvakTag, id::ScriptText, PGM_SHOWSCRIPT>>(hwnd, msg, mp1, mp2);
}
