#pragma once

#include "platform/pm/controls/help_file.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QTextBrowser;

namespace os2::pm {

/// The window that shows help panels, with buttons to go back, to list all panels and to close it.
class HelpViewer : public QWidget {
public:
    HelpViewer(const QString& title, HelpPanels panels);

    /// False when there is no such panel. Panel 0 is on using help.
    bool showPanel(ULONG number);
    void showContents();

private:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QPushButton* createButton(const QString& label, void (HelpViewer::*action)());
    void open(const HelpPanel& panel);
    void goBack();
    void display();

    HelpPanels m_panels;
    HelpPanel m_contents;
    /// The last is the one shown.
    std::vector<const HelpPanel*> m_history;
    QTextBrowser* m_browser;
    QPushButton* m_back;
};

} // namespace os2::pm
