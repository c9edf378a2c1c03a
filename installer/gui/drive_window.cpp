/*
 * Shows, for each drive and in total, the free space beside the space needed by the packages to
 * install, and makes rows that fall short blink. Initialising the dialog creates a DriveList, kept
 * in the window word until WM_DESTROY, and posts WM_FILL_DRIVES, which reads the drives and adds
 * the rows. Later, WM_SHOW_DRIVES and guiCheckDriveSpace recompute the needs against the free
 * space read at that time. The result also goes to G_DvkGlobals.drivesHaveSpace.
 */
#include "installer/gui/drive_window.h"

#include "installer/engine/dvk_helpers.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/shared_resources.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/drives.h>

#include <array>
#include <deque>
#include <utility>

namespace {

constexpr ULONG BlinkTimer = 1;
constexpr ULONG BlinkMilliseconds = 400;
constexpr double BytesPerKB = 1024;
/// Stands in for a drive's number in the last row.
constexpr ULONG Total = 0;

// The container shows the strings behind these pointers without owning them; they belong to the
// Row of the same drive.
struct DriveRecord : RECORDCORE {
    PCSZ name;
    PCSZ free;
    PCSZ required;
};

struct Row {
    BSString name;
    ULONG drive;
    /// None when the drive does not tell; it then counts as large enough.
    std::optional<double> freeKB;
    BSString freeText;
    BSString requiredText;
    bool isShort = false;
    DriveRecord* record = nullptr;
};

std::optional<double> freeKBOf(ULONG drive)
{
    FSALLOCATE space;
    if (DosQueryFSInfo(drive, &space) != NO_ERROR)
        return std::nullopt;
    // The cast comes first so that the whole product is computed in floating point. A drive with
    // 1,000,000 free units of 32 sectors of 512 bytes has 16,384,000,000 bytes, which would
    // overflow a 32-bit ULONG.
    const double bytes = static_cast<double>(space.availableUnits) * space.sectorsPerUnit * space.bytesPerSector;
    return (bytes + BytesPerKB / 2) / BytesPerKB;
}

/// By drive number.
std::array<double, os2::LastDrive + 1> requiredKB()
{
    std::array<double, os2::LastDrive + 1> sums{};
    for (const FEPackageJob* job : dvkJobsToInstall())
        if (const ULONG drive = os2::driveNumber(job->getTarget()[0]))
            sums[drive] += job->package().sizeKB;
    return sums;
}

class DriveList {
public:
    explicit DriveList(HWND dialog) : m_dialog(dialog), m_container(WinWindowFromID(dialog, id::DriveList)) {}

    MRESULT fill()
    {
        setUpColumns();
        CHAR letters[os2::LastDrive + 1];
        double total = 0;
        for (const char letter : std::string_view(doshEnumDrives(letters, nullptr, TRUE))) {
            const ULONG drive = os2::driveNumber(letter);
            const auto freeKB = freeKBOf(drive);
            total += freeKB.value_or(0);
            addRow(os2::format("%c:", letter), drive, freeKB);
        }
        // The total must be the last row, because recompute sums up the needs while it walks
        // through the rows before it.
        addRow("Total:", Total, total);
        return 0;
    }

    // Works on the rows that fill has added; without rows, drivesHaveSpace simply becomes true.
    void recompute()
    {
        auto required = requiredKB();
        G_DvkGlobals.drivesHaveSpace = true;
        for (Row& row : m_rows) {
            const double kb = required[row.drive];
            // With 300 KB needed on C: and 500 on D:, element 0 has reached 800 when the last row
            // reads it as its own need. Adding that value to itself afterwards does no harm, since
            // no row follows.
            required[Total] += kb;
            row.requiredText = guiThousands(kb);
            // Assigning a new text can move the characters, so the record's pointer has to be
            // renewed each time.
            row.record->required = row.requiredText.c_str();
            row.isShort = row.freeKB && kb > *row.freeKB;
            G_DvkGlobals.drivesHaveSpace &= !row.isShort;
            emphasise(row, row.isShort);
        }
        // A count of 0 stands for all records. The container has to be told, since it cannot
        // notice that the strings behind its pointers have changed.
        WinSendMsg(m_container, CM_INVALIDATERECORD, 0, MPFROM2SHORT(0, CMA_TEXTCHANGED));
    }

    MRESULT show(bool visible)
    {
        if (visible)
            recompute();
        else
            WinStopTimer(m_dialog, BlinkTimer);
        // The timer starts on the change from hidden to visible. A second show(true) finds
        // m_blinking already set and only refreshes the figures, leaving the rhythm alone.
        if (!std::exchange(m_blinking, visible) && visible)
            WinStartTimer(m_dialog, BlinkTimer, BlinkMilliseconds);
        WinShowWindow(m_dialog, visible);
        return 0;
    }

    MRESULT blink() const
    {
        for (const Row& row : m_rows)
            if (row.isShort)
                emphasise(row, !(row.record->flRecordAttr & CRA_SELECTED));
        return 0;
    }

private:
    void setUpColumns() const
    {
        const CNRHFIELDDEF columns[] = {
            {os2::fieldOffset(&DriveRecord::name), guiString(str::Drive).c_str(), CFA_STRING, CFA_LEFT},
            {os2::fieldOffset(&DriveRecord::free), guiString(str::FreeKB).c_str(), CFA_STRING, CFA_RIGHT},
            {os2::fieldOffset(&DriveRecord::required), guiString(str::RequiredKB).c_str(), CFA_STRING, CFA_RIGHT},
        };
        cnrhSetFieldInfos(m_container, columns, std::size(columns), TRUE, 0);
        const CNRINFO info{.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES};
        WinSendMsg(m_container, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR);
    }

    void addRow(BSString name, ULONG drive, std::optional<double> freeKB)
    {
        // When the free space is unknown, the row shows a question mark and freeKB stays empty, so
        // recompute does not mark it as short.
        Row& row = m_rows.emplace_back(Row{std::move(name), drive, freeKB, freeKB ? guiThousands(*freeKB) : "?"});
        row.record = static_cast<DriveRecord*>(cnrhAllocRecords(m_container, sizeof(DriveRecord), 1));
        row.record->name = row.name.c_str();
        row.record->free = row.freeText.c_str();
        cnrhInsertRecords(m_container, nullptr, row.record, TRUE, nullptr, CRA_RECORDREADONLY, 1);
    }

    void emphasise(const Row& row, bool on) const
    {
        WinSendMsg(m_container, CM_SETRECORDEMPHASIS, MPFROMP(row.record), MPFROM2SHORT(on, CRA_SELECTED));
    }

    const HWND m_dialog;
    const HWND m_container;
    /// The records point into these, so they must not move.
    std::deque<Row> m_rows;
    bool m_blinking = false;
};

// Valid from WM_INITDLG until WM_DESTROY, which deletes the object; no message handled through it
// may come outside that span.
DriveList& listOf(HWND hwnd)
{
    return *os2::windowData<DriveList>(hwnd);
}

MRESULT initialise(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const MRESULT result = WinDefDlgProc(hwnd, WM_INITDLG, mp1, mp2);
    guiSetControlsFont(hwnd);
    WinSetWindowPtr(hwnd, QWL_USER, new DriveList(hwnd));
    // Posted rather than called, so that the drives are read after the dialog's creation has
    // finished.
    WinPostMsg(hwnd, WM_FILL_DRIVES);
    return result;
}

} // namespace

MRESULT gui_fnwpDriveInfo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: return initialise(hwnd, mp1, mp2);
    case WM_FILL_DRIVES: return listOf(hwnd).fill();
    case WM_SHOW_DRIVES: return listOf(hwnd).show(mp1);
    case WM_TIMER: return listOf(hwnd).blink();
    case WM_COMMAND: return 0; // Escape would dismiss it
    case WM_DESTROY: delete &listOf(hwnd); break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void guiCheckDriveSpace(HWND driveWindow)
{
    listOf(driveWindow).recompute();
}
