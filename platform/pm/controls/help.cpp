/*
 * Keeps help instances, each an object window around a viewer, and the associations that lead from
 * other windows to them. Creation parses the help file and loads the table that maps window ids to
 * panels. To show help for a frame, its instance is looked up along parents and owners, the table
 * gives the panel, and a message has the viewer display it.
 */
#include "platform/base/handle_table.h"
#include "platform/pm/control.h"
#include "platform/pm/controls/help_tables.h"
#include "platform/pm/controls/help_viewer.h"

#include <os2/files.h>
#include <os2/help.h>
#include <os2/templates.h>

namespace os2::pm {
namespace {

constexpr PCSZ HelpClass = "HelpInstance";

struct HelpData {
    std::string title;
    HelpPanels panels;
    HelpTable table;
};

class HelpInstance : public WidgetControl<HelpViewer> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        // The data is a local of WinCreateHelpInstance(), so the table has to be copied for later
        // questions.
        const auto& data = *static_cast<const HelpData*>(creation.pCtlData);
        m_table = data.table;
        return new HelpViewer(window().toQt(data.title), data.panels);
    }

    bool takesInputDirectly() const override { return true; }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM) override
    {
        switch (msg) {
        case HM_DISPLAY_HELP: return widget().showPanel(static_cast<ULONG>(mp1)) ? 0 : HMERR_PANEL_NOT_FOUND;
        case HM_HELP_CONTENTS: widget().showContents(); return 0;
        default: return std::nullopt;
        }
    }

    /// The table never changes, so any thread may ask.
    std::optional<USHORT> panelFor(HWND frame) const
    {
        const auto item = std::ranges::find(m_table, WinQueryWindowUShort(frame, QWS_ID), &HelpItem::window);
        return item == m_table.end() ? std::nullopt : std::optional(item->panel);
    }

private:
    HelpTable m_table;
};

const ControlClass<HelpInstance> helpClass(HelpClass, true);

// Associating requires this check, which is what lets showHelpFor() treat the associated window's
// control as a HelpInstance.
bool isInstance(HWND hwnd)
{
    return WinQueryClassName(hwnd) == HelpClass;
}

/// From a window to its instance; guarded by windowMutex().
struct Associations : std::map<HWND, HWND> {};

} // namespace

bool showHelpFor(HWND hwnd)
{
    const WindowPtr instance = findWindow(WinQueryHelpInstance(hwnd));
    if (!instance || WinQueryClassName(hwnd) != WC_FRAME)
        return false;
    const auto panel = instance->controlAs<HelpInstance>()->panelFor(hwnd);
    // True means that the panel was really shown: a frame missing from the table and a panel
    // missing from the file both give false.
    return panel && WinSendMsg(instance->handle(), HM_DISPLAY_HELP, *panel) == 0;
}

} // namespace os2::pm

using namespace os2::pm;
using os2::host::processWide;

HWND WinCreateHelpInstance(const HELPINIT* init)
{
    std::string text;
    if (!init || os2::readFile(init->libraryName, text) != NO_ERROR)
        return NULLHANDLE;
    // No table id is fine and gives an empty table, whereas a table that was asked for but cannot
    // be loaded makes the creation fail.
    const auto table =
        init->idHelpTable ? os2::loadHelpTable(init->hmodHelpTableModule, init->idHelpTable) : os2::HelpTable();
    HelpPanels panels = parseHelpFile(text);
    if (!table || panels.empty())
        return NULLHANDLE;
    const HelpData data{init->windowTitle, std::move(panels), *table};
    return WinCreateWindow(HWND_OBJECT, HelpClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, &data);
}

BOOL WinDestroyHelpInstance(HWND instance)
{
    if (!isInstance(instance) || !WinDestroyWindow(instance))
        return FALSE;
    const std::lock_guard lock(windowMutex());
    // One instance may serve several windows, and none of them may go on leading to a handle that
    // is gone.
    std::erase_if(processWide<Associations>(), [&](const auto& entry) { return entry.second == instance; });
    return TRUE;
}

BOOL WinAssociateHelpInstance(HWND instance, HWND window)
{
    if (!WinIsWindow(window) || (instance && !isInstance(instance)))
        return FALSE;
    const std::lock_guard lock(windowMutex());
    // A null instance removes the window's association, so lookups pass on to its parent or owner
    // again.
    if (instance)
        processWide<Associations>()[window] = instance;
    else
        processWide<Associations>().erase(window);
    return TRUE;
}

HWND WinQueryHelpInstance(HWND window)
{
    const std::lock_guard lock(windowMutex());
    const auto& associations = processWide<Associations>();
    // The nearest association wins. For a button in a dialog without one of its own, the search
    // goes from the button to the dialog, its parent, and on to the dialog's owner.
    while (const WindowPtr current = findWindow(window)) {
        if (const auto entry = associations.find(window); entry != associations.end())
            return entry->second;
        window = current->isTopLevel() ? current->owner() : current->parent();
    }
    return NULLHANDLE;
}
