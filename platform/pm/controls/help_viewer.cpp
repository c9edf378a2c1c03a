/*
 * Shows help panels in a window and keeps a trail of those visited. The panels given to the
 * constructor are joined by a built-in one, and a contents panel is made from the whole set.
 * showPanel() and showContents() both pass through open(), which extends m_history and has
 * display() render its last entry. goBack() shortens the trail and renders again.
 */
#include "platform/pm/controls/help_viewer.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

namespace os2::pm {
namespace {

constexpr std::string_view UsingHelp = R"(.panel 0 Using help
Press F1, or choose a Help button, to get help on the window that you are working in. You can go on working while
the help is open.

- Click an underlined phrase to read more about it. The Tab key moves between such phrases, and Enter follows one.
- Back returns to the panel that you saw before.
- Contents lists all panels.
- Close, or the Escape key, puts the help away.
)";

constexpr QSize InitialSize(560, 440);
constexpr int PageMargin = 12;

HelpPanel contentsOf(const HelpPanels& panels)
{
    QString items;
    for (const auto& [number, panel] : panels)
        items += QString("<li><a href=\"%1\">%2</a></li>").arg(QString::number(number), panel.title.toHtmlEscaped());
    return {"Contents", "<ul>" + items + "</ul>"};
}

} // namespace

HelpViewer::HelpViewer(const QString& title, HelpPanels panels)
    : m_panels(std::move(panels)), m_browser(new QTextBrowser), m_back(createButton("&Back", &HelpViewer::goBack))
{
    // merge() keeps what is already there, so a panel 0 of the program's own wins over the
    // built-in one. The contents are made afterwards so that they list it too.
    m_panels.merge(parseHelpFile(UsingHelp));
    m_contents = contentsOf(m_panels);

    m_browser->setOpenLinks(false);
    m_browser->document()->setDocumentMargin(PageMargin);
    // A link to "12" has the path "12" and opens panel 12. toUInt() gives 0 for a path that is no
    // number, which leads to panel 0.
    connect(m_browser, &QTextBrowser::anchorClicked, [this](const QUrl& link) { showPanel(link.path().toUInt()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(createButton("C&ontents", &HelpViewer::showContents));
    buttons->addStretch();
    buttons->addWidget(createButton("&Close", &HelpViewer::hide));
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_browser);
    column->addLayout(buttons);
    setWindowTitle(title);
    resize(InitialSize);
}

bool HelpViewer::showPanel(ULONG number)
{
    const auto panel = m_panels.find(number);
    if (panel == m_panels.end())
        return false;
    open(panel->second);
    return true;
}

void HelpViewer::showContents()
{
    open(m_contents);
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void HelpViewer::hideEvent(QHideEvent* event)
{
    // A spontaneous one only minimises the window.
    if (!event->spontaneous())
        m_history.clear();
}

QPushButton* HelpViewer::createButton(const QString& label, void (HelpViewer::*action)())
{
    auto* button = new QPushButton(label);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void HelpViewer::open(const HelpPanel& panel)
{
    // The same panel twice in a row would make Back seem to do nothing. The pointers stay good
    // because nothing changes m_panels after the constructor.
    if (m_history.empty() || m_history.back() != &panel)
        m_history.push_back(&panel);
    display();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpViewer::goBack()
{
    if (m_history.size() < 2)
        return;
    m_history.pop_back();
    display();
}

// Needs a history that is not empty: open() has just made sure of an entry, and goBack() leaves at
// least one.
void HelpViewer::display()
{
    const HelpPanel& panel = *m_history.back();
    m_browser->setHtml("<h2>" + panel.title.toHtmlEscaped() + "</h2>" + panel.html);
    m_browser->setFocus();
    m_back->setEnabled(m_history.size() > 1);
}

} // namespace os2::pm
