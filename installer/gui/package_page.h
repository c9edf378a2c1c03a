#pragma once
/// The wizard's CONTAINER page: the tree of the jobs, and below it the details of the emphasised one.

#include "installer/engine/fe_job.h"
#include "rtl/helpers/controls/cctl_tooltip.h"

#include <os2/container.h>

#include <deque>

/// There is one at a time, and the jobs outlive it.
class PackagePage {
public:
    PackagePage(HWND dialog, HWND driveWindow);
    PackagePage(const PackagePage&) = delete;
    ~PackagePage();

    /// Fills the tree on the first visit.
    void enter();
    void leave() const;
    void hideTip() const;
    /// Has the drive window and the details follow a change of the selections.
    void refresh();

    /// One of the commands of the "Selections" menu.
    void applyPreset(ULONG command);
    /// WM_CONTROL from one of the page's items or from its tooltip.
    void notify(USHORT item, USHORT code, MPARAM mp2);
    void drawIcons(const OWNERITEM& item) const;

private:
    ULONG fill();
    void insert(FEJobBase& job);
    void emphasiseFirstPackage();
    void createTooltip();
    void describe(TOOLTIPTEXT& question) const;
    void showDetails();
    void showPackageDetails(FEPackageJob& job);
    void takeTarget();

    const HWND m_dialog;
    const HWND m_tree;
    const HWND m_driveWindow;
    /// Made on the first visit.
    HWND m_tooltip = NULLHANDLE;
    /// The records point into these, so they must not move.
    std::deque<BSString> m_texts;
    FEJobBase* m_emphasised = nullptr;
    /// While the entry field holds a target that the user may change.
    std::optional<FETargetEdit> m_edit;
};
