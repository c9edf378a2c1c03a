// The browser's right pane: the files of one package, or its changes to the system.

#include "installer/engine/fe_package_db.h"
#include "installer/gui/browser.h"
#include "installer/gui/browser_pane.h"
#include "installer/gui/record_lists.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"

#include <os2/dialogs.h>

namespace {

constexpr LONG SplitPosition = 170;

constexpr WINHADJUSTITEM Layout[] = {
    {id::FilesTargetLabel, WINH_MOVEY},
    {id::TargetPath, WINH_MOVEY | WINH_SIZEX},
    {id::PaneContainer, WINH_SIZEX | WINH_SIZEY},
};

struct FileRecord : RECORDCORE {
    PCSZ name;
    ULONG size;
    CDATE created;
    CDATE written;
};

CDATE localDate(std::time_t time)
{
    return cnrhDateDos2Win(os2::packTime(time).date);
}

class FilesPane : public BrowserPane {
public:
    explicit FilesPane(HWND hwnd) : BrowserPane(hwnd, Layout, {id::FilesBackgroundMenu}) { setUpView(); }

    static FilesPane& of(HWND hwnd) { return static_cast<FilesPane&>(*os2::windowData<BrowserPane>(hwnd)); }

    MRESULT show(const FEDBPackage* package);
    MRESULT command(ULONG commandId);
    MRESULT offerMenu(PRECORDCORE record);

private:
    void clear();
    void setUpView();
    void listFiles();

    const FEDBPackage* m_package = nullptr;
    FEDBPackage::FileList m_files;
    /// Only in the configuration view.
    std::optional<ConfigurationList> m_configuration;
};

void FilesPane::clear()
{
    WinSendMsg(m_container, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
    m_files = {};
    if (m_configuration)
        m_configuration->releaseTexts();
}

void FilesPane::setUpView()
{
    if (G_browserViews.files == id::ViewConfiguration) {
        m_configuration.emplace(m_container, SplitPosition);
        return;
    }
    m_configuration.reset();
    const CNRHFIELDDEF columns[] = {
        {os2::fieldOffset(&FileRecord::name), guiString(str::Filename).c_str(), CFA_STRING, CFA_LEFT},
        {os2::fieldOffset(&FileRecord::size), guiString(str::Size).c_str(), CFA_ULONG, CFA_RIGHT},
        {os2::fieldOffset(&FileRecord::created), guiString(str::CreationDate).c_str(), CFA_DATE, CFA_RIGHT},
        {os2::fieldOffset(&FileRecord::written), guiString(str::LastWriteDate).c_str(), CFA_DATE, CFA_RIGHT},
    };
    guiSetContainerView(m_container, DetailsView);
    guiSetColumns(m_container, columns, 0, SplitPosition);
}

void FilesPane::listFiles()
{
    m_files = m_package->fileList();
    guiAppendRecords<FileRecord>(m_container, m_files, [](FileRecord& record, const DVFileHeader& file) {
        record.name = file.name;
        record.size = file.origSize;
        record.created = localDate(file.creation);
        record.written = localDate(file.lastWrite);
    });
}

MRESULT FilesPane::show(const FEDBPackage* package)
{
    clear();
    m_package = package;
    WinSetDlgItemText(m_hwnd, id::TargetPath, package ? package->targetPath : BSString());
    if (package && m_configuration)
        m_configuration->append(package->items());
    else if (package)
        listFiles();
    return 0;
}

MRESULT FilesPane::command(ULONG commandId)
{
    if ((commandId != id::ViewFiles && commandId != id::ViewConfiguration) ||
        !chooseView(G_browserViews.files, commandId))
        return 0;
    clear();
    setUpView();
    return show(m_package);
}

MRESULT FilesPane::offerMenu(PRECORDCORE record)
{
    if (!record)
        showMenu(id::FilesBackgroundMenu, nullptr);
    return 0;
}

} // namespace

MRESULT gui_fnwpDBFiles(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: new FilesPane(hwnd); return FALSE;
    case WM_SHOW_PACKAGE: return FilesPane::of(hwnd).show(pointerFrom<const FEDBPackage>(mp1));
    case WM_COMMAND: return FilesPane::of(hwnd).command(SHORT1FROMMP(mp1));
    case WM_CONTROL:
        if (mp1 == MPFROM2SHORT(id::PaneContainer, CN_CONTEXTMENU))
            return FilesPane::of(hwnd).offerMenu(pointerFrom<RECORDCORE>(mp2));
        break;
    }
    return BrowserPane::defaultProcedure(hwnd, msg, mp1, mp2);
}
