#include "builder/gui/page_dialogs.h"

#include "builder/gui/page_support.h"

namespace {

constexpr ULONG IndexDigits = 3;
constexpr ULONG OneLineTextLimit = 124;
constexpr ULONG None = 0;

struct Layout {
    ULONG dialog;
    PFNWP procedure;
    ULONG index;
    ULONG nextText;
    ULONG nextIndex;
    ULONG text;
    /// The multi-line field, which is either `text` or holds the readme.
    ULONG lines = None;
    ULONG importButton = None;
};

/// In the order of the page types.
constexpr Layout Layouts[] = {
    {id::TextDialog, fnwpTextPageDlg, id::TextIndex, id::TextNextText, id::TextNextIndex, id::TextText, id::TextText,
     id::TextImport},
    {id::ReadmeDialog, fnwpReadmePageDlg, id::ReadmeIndex, id::ReadmeNextText, id::ReadmeNextIndex,
     id::ReadmeIntroduction, id::ReadmeText, id::ReadmeImport},
    {id::ContainerDialog, fnwpContainerPageDlg, id::ContainerIndex, id::ContainerNextText, id::ContainerNextIndex,
     id::ContainerText},
    {id::ConfigureDialog, fnwpConfigurePageDlg, id::ConfigureIndex, id::ConfigureNextText, id::ConfigureNextIndex,
     id::ConfigureText},
};

constexpr Choice<SCFormat> FormatButtons[] = {
    {id::ReadmePlain, SCFormat::Plain},
    {id::ReadmeFlow, SCFormat::Flow},
    {id::ReadmeHtml, SCFormat::Html},
};

const Layout& layoutOf(const SCPageTag& page)
{
    return Layouts[static_cast<USHORT>(page.getType())];
}

class PageDialog {
public:
    PageDialog(HWND hwnd, SCPageTag& page) : m_hwnd(hwnd), m_page(page), m_layout(layoutOf(page))
    {
        setUpField(hwnd, m_layout.index, IndexDigits, std::to_string(page.getIndex()));
        setUpField(hwnd, m_layout.nextText, limit::Text, page.getNextButton().getText());
        setUpField(hwnd, m_layout.nextIndex, IndexDigits, std::to_string(page.getNextButton().getTarget()));
        if (m_layout.text == m_layout.lines)
            showLines(hwnd, m_layout.text, page.getText());
        else
            setUpField(hwnd, m_layout.text, OneLineTextLimit, page.getText());
        if (page.getType() == SCPageType::Readme) {
            showLines(hwnd, m_layout.lines, page.getReadmeText());
            showChoice(hwnd, FormatButtons, page.getReadme().getFormat());
        }
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM)
    {
        switch (msg) {
        case WM_COMMAND: command(SHORT1FROMMP(mp1)); return true;
        case WM_CLOSE: command(DID_CANCEL); return true;
        }
        return false;
    }

private:
    void command(ULONG id)
    {
        if (id == DID_OK) {
            store();
            WinDismissDlg(m_hwnd, NotebookConfirmed);
        } else if (id == DID_CANCEL) {
            WinDismissDlg(m_hwnd, NotebookCancelled);
        } else if (id == m_layout.importButton) {
            importLines(m_hwnd, m_layout.lines);
        }
    }

    void store()
    {
        m_page.setIndex(numberIn(m_hwnd, m_layout.index));
        m_page.getNextButton().setText(WinQueryDlgItemText(m_hwnd, m_layout.nextText));
        m_page.getNextButton().setTarget(numberIn(m_hwnd, m_layout.nextIndex));
        m_page.setText(WinQueryDlgItemText(m_hwnd, m_layout.text));
        if (m_page.getType() == SCPageType::Readme) {
            m_page.setReadmeText(WinQueryDlgItemText(m_hwnd, m_layout.lines));
            m_page.getReadme().setFormat(checkedChoice(m_hwnd, FormatButtons));
        }
    }

    HWND m_hwnd;
    SCPageTag& m_page;
    const Layout& m_layout;
};

} // namespace

MRESULT fnwpPageDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<PageDialog, SCPageTag>(hwnd, msg, mp1, mp2);
}

bool runPageDialog(HWND owner, SCPageTag& page)
{
    if (page.getType() > SCPageType::Configure)
        return false;
    const Layout& layout = layoutOf(page);
    return WinDlgBox(HWND_DESKTOP, owner, layout.procedure, NULLHANDLE, layout.dialog, &page) == NotebookConfirmed;
}
