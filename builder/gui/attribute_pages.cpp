// The pages for what a package, or the document, has only once.

#include "builder/gui/notebook_pages.h"
#include "builder/gui/page_support.h"

namespace {

// Nine digits end at 999999999, which a 32-bit number can hold.
constexpr ULONG PackageVersionDigits = 9;
// Four digits end at 9999, which fits the USHORT that getVersion() fills.
constexpr ULONG ScriptVersionDigits = 4;

constexpr Choice<ULONG> KeywordBoxes[] = {
    {id::KeywordBase, SCKeywords::Base},
    {id::KeywordFixed, SCKeywords::Fixed},
    {id::KeywordSelect, SCKeywords::Select},
    {id::KeywordNoDeselect, SCKeywords::NoDeselect},
};

constexpr Choice<SCOs> OsButtons[] = {
    {id::DorvakOs2x, SCOs::Os2_2x},
    {id::DorvakOs3x, SCOs::Os2_3x},
    {id::DorvakOs4x, SCOs::Os2_4x},
};

// True when a page must write its controls back: on request, or when a control reports that it
// lost the focus. The high half of mp1 carries the notification code, and entry fields and
// multi-line fields use different ones, hence the parameter.
bool isTimeToStore(ULONG msg, MPARAM mp1, USHORT focusLost)
{
    return msg == PGM_STOREFIELDS || (msg == WM_CONTROL && SHORT2FROMMP(mp1) == focusLost);
}

// Base of the pages here. It keeps a reference to the edited tag, not a copy, so the tag must
// outlive the page, and parameter.edited must hold a pointer to exactly this Tag.
template <class Tag>
class AttributePage {
protected:
    AttributePage(HWND hwnd, const NOTEBOOKPARAM& parameter) : m_hwnd(hwnd), m_tag(*std::get<Tag*>(parameter.edited)) {}

    HWND m_hwnd;
    Tag& m_tag;
};

// The constructor copies the tag into the controls, and handle() copies the controls back into the
// tag.
class GeneralPage : AttributePage<SCPckTag> {
public:
    GeneralPage(HWND hwnd, const NOTEBOOKPARAM& parameter) : AttributePage(hwnd, parameter)
    {
        const SCPackageIdAttr& packageId = m_tag.getPackageIdAttr();
        // Display only: handle() does not read the index back.
        WinSetDlgItemText(hwnd, id::GeneralIndex, std::to_string(m_tag.getIndex()));
        // A field admits no more than its attribute holds, so that what the user sees is what is stored.
        setUpField(hwnd, id::GeneralPackage, limit::Package, packageId.getPackage());
        setUpField(hwnd, id::GeneralVendor, limit::Vendor, packageId.getVendor());
        setUpField(hwnd, id::GeneralApplication, limit::Application, packageId.getApplication());
        setUpField(hwnd, id::GeneralMajor, PackageVersionDigits, std::to_string(packageId.getMajor()));
        setUpField(hwnd, id::GeneralMinor, PackageVersionDigits, std::to_string(packageId.getMinor()));
        setUpField(hwnd, id::GeneralRevision, PackageVersionDigits, std::to_string(packageId.getRevision()));
        setUpField(hwnd, id::GeneralTarget, limit::Text, m_tag.getTarget());
        setUpField(hwnd, id::GeneralTitle, limit::Title, m_tag.getTitle());
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM)
    {
        // One field that loses the focus stores all eight, so the tag matches the whole page
        // afterwards. False means that the page did not use the message.
        if (!isTimeToStore(msg, mp1, EN_KILLFOCUS))
            return false;
        // A reference, so the setters below change the tag itself.
        SCPackageIdAttr& packageId = m_tag.getPackageIdAttr();
        packageId.setPackage(WinQueryDlgItemText(m_hwnd, id::GeneralPackage));
        packageId.setVendor(WinQueryDlgItemText(m_hwnd, id::GeneralVendor));
        packageId.setApplication(WinQueryDlgItemText(m_hwnd, id::GeneralApplication));
        packageId.setMajor(numberIn(m_hwnd, id::GeneralMajor));
        packageId.setMinor(numberIn(m_hwnd, id::GeneralMinor));
        packageId.setRevision(numberIn(m_hwnd, id::GeneralRevision));
        m_tag.setTarget(WinQueryDlgItemText(m_hwnd, id::GeneralTarget));
        m_tag.setTitle(WinQueryDlgItemText(m_hwnd, id::GeneralTitle));
        return true;
    }
};

class DescriptionPage : AttributePage<SCPckTag> {
public:
    DescriptionPage(HWND hwnd, const NOTEBOOKPARAM& parameter) : AttributePage(hwnd, parameter)
    {
        showLines(hwnd, id::DescriptionText, m_tag.getDescription());
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM)
    {
        // A multi-line field reports the loss of focus with its own code; EN_KILLFOCUS would be
        // the one of an entry field.
        if (isTimeToStore(msg, mp1, MLN_KILLFOCUS))
            m_tag.setDescription(WinQueryDlgItemText(m_hwnd, id::DescriptionText));
        else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == id::DescriptionImport)
            importFile();
        else
            return false;
        return true;
    }

private:
    void importFile()
    {
        // After an import the focus goes to the text. Leaving the field then sends MLN_KILLFOCUS,
        // and that stores the imported lines in the tag.
        if (importLines(m_hwnd, id::DescriptionText, "Plain Text"))
            WinSetFocus(WinWindowFromID(m_hwnd, id::DescriptionText));
    }
};

class KeywordsPage : AttributePage<SCPckTag> {
public:
    KeywordsPage(HWND hwnd, const NOTEBOOKPARAM& parameter) : AttributePage(hwnd, parameter)
    {
        // The comparison reduces a flag of any value to 0 or 1, the two states of a plain check
        // box.
        for (const auto& [box, flag] : KeywordBoxes)
            WinCheckButton(hwnd, box, (m_tag.getKeywordsAttr().getMask() & flag) != 0);
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM)
    {
        // Check boxes are stored on each click, so this page has nothing left to do for
        // PGM_STOREFIELDS.
        if (msg != WM_CONTROL || !isClick(mp1))
            return false;
        // Passes the state of every box, not only the clicked one, so cleared boxes reach the tag
        // as well.
        for (const auto& [box, flag] : KeywordBoxes)
            m_tag.getKeywordsAttr().set(flag, WinQueryButtonCheckstate(m_hwnd, box));
        return true;
    }
};

// Edits the document's own tag, where the other pages here edit a package.
class DorvakTagPage : AttributePage<SCDorvakTag> {
public:
    DorvakTagPage(HWND hwnd, const NOTEBOOKPARAM& parameter) : AttributePage(hwnd, parameter)
    {
        USHORT major = 0;
        USHORT minor = 0;
        m_tag.getVersion(&major, &minor);
        setUpField(hwnd, id::DorvakMajor, ScriptVersionDigits, std::to_string(major));
        setUpField(hwnd, id::DorvakMinor, ScriptVersionDigits, std::to_string(minor));
        WinSetDlgItemText(hwnd, id::DorvakCodepage, std::to_string(m_tag.getCodepage()));
        // A system beyond the last button's value is shown as the first button, so that one of the
        // buttons is chosen. Since handle() stores the chosen button, the next store replaces such
        // a value.
        showChoice(hwnd, OsButtons, m_tag.getOs() <= SCOs::Os2_4x ? m_tag.getOs() : SCOs::Os2_2x);
    }

    bool handle(ULONG msg, MPARAM mp1, MPARAM)
    {
        // The radio buttons need the click as a second trigger, because EN_KILLFOCUS comes from
        // entry fields. Either trigger stores the version, the codepage and the system together.
        if (!isTimeToStore(msg, mp1, EN_KILLFOCUS) && !(msg == WM_CONTROL && isClick(mp1)))
            return false;
        m_tag.setVersion(numberIn(m_hwnd, id::DorvakMajor), numberIn(m_hwnd, id::DorvakMinor));
        m_tag.setCodepage(numberIn(m_hwnd, id::DorvakCodepage));
        m_tag.setOs(checkedChoice(m_hwnd, OsButtons));
        return true;
    }
};

} // namespace

// The window procedures differ only in the class they name. Each class brings a constructor that
// takes the window and its NOTEBOOKPARAM, and a handle() that returns true for a message it has
// used. A new page needs both.
MRESULT fnwpPageGeneral(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<GeneralPage>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpPageDescription(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<DescriptionPage>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpPageKeywords(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<KeywordsPage>(hwnd, msg, mp1, mp2);
}

MRESULT fnwpPageDorvakTag(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<DorvakTagPage>(hwnd, msg, mp1, mp2);
}
