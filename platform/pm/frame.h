/*
 * Declares the control behind a frame window, which answers window messages and keeps the creation
 * data, the icons and the menu's height between them.
 */
#pragma once

#include "platform/pm/control.h"

#include <os2/pointers.h>

namespace os2::pm {

/// The class WC_FRAME, of main windows and dialogs. The host draws the border and the title bar.
class Frame : public WidgetControl<QWidget> {
public:
    using WidgetControl::WidgetControl;

    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2) override;
    QWidget* createWidget(const CREATESTRUCT& creation) override;
    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void showText(const std::string& text) override;
    void place(const QRect& geometry) override;

    LONG menuHeight() const { return m_menuHeight; }

private:
    HWND client() const { return WinWindowFromID(window().handle(), FID_CLIENT); }
    void loadResources();
    void joinTaskList();
    void takeShellPosition();
    void makeRoomForMenu();
    void layOut();
    void obey(USHORT command);
    void track();

    FRAMECDATA m_data{};
    // Atomic, as WinCalcFrameRect may read it from another thread.
    std::atomic<LONG> m_menuHeight = 0;
    // The answer to WM_QUERYICON.
    HPOINTER m_icon = NULLHANDLE;
    // Owned by the frame and destroyed with it.
    HPOINTER m_loadedIcon = NULLHANDLE;
};

} // namespace os2::pm
