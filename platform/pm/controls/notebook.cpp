/*
 * Builds a notebook from a column of tabs beside a stack of page windows, with a status line above
 * the stack and a row of buttons below it. A page's place in m_pages is also its row in the tab
 * list, while messages name it by an id. Turning a page, by mouse, key or mnemonic, comes down to
 * setting the list's current row; its signal runs showCurrentPage(), which updates the right-hand
 * side and tells the owner. Changes to labels, sizes and status lines are stored first and then
 * shown by going through the pages again.
 */
#include "platform/pm/controls/button_row.h"
#include "platform/pm/controls/editing.h"
#include "platform/pm/tree.h"

#include <os2/notebook.h>

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace os2::pm {
namespace {

constexpr int LabelRole = Qt::UserRole;
constexpr int IndentRole = Qt::UserRole + 1;
constexpr int Gap = 8;
constexpr int MinorIndent = 14;
constexpr int NoPage = -1;

/// Draws a tab's label with its mnemonic and its indent.
class TabDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

private:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Draws the background and the selection. The label is kept under LabelRole and not as the
        // item's text, so the base class does not draw it and the call below can show the
        // mnemonic.
        QStyledItemDelegate::paint(painter, option, index);
        const bool current = option.state & QStyle::State_Selected;
        option.widget->style()->drawItemText(
            painter, option.rect.adjusted(Gap + index.data(IndentRole).toInt(), 0, 0, 0),
            Qt::AlignVCenter | Qt::TextShowMnemonic, option.palette, option.state & QStyle::State_Enabled,
            index.data(LabelRole).toString(), current ? QPalette::HighlightedText : QPalette::Text);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize label = option.fontMetrics.size(Qt::TextShowMnemonic, index.data(LabelRole).toString());
        // A label of 50 by 16 with an indent of 14 needs 80 by 24. A larger size asked for by the
        // program wins, a smaller one is ignored.
        return (label + QSize(2 * Gap + index.data(IndentRole).toInt(), Gap))
            .expandedTo(index.data(Qt::SizeHintRole).toSize());
    }
};

/// A column of tabs shows a dozen pages at once, where a row would hide most of them.
class TabList : public QListWidget {
public:
    TabList()
    {
        setItemDelegate(new TabDelegate(this));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    bool hasMnemonic(int row, QChar character) const
    {
        // A doubled ampersand stands for a plain one, so it is removed first. Otherwise "R&&D"
        // would seem to have the mnemonic D.
        return item(row)->data(LabelRole).toString().remove("&&").contains(QString('&') + character,
                                                                           Qt::CaseInsensitive);
    }

    /// Turns to the next tab that has this mnemonic, if there is one.
    void turnToMnemonic(QChar character)
    {
        // Starts behind the current tab, wraps round and tries the current one last: on row 2 of 4
        // the order is 3, 0, 1, 2. Tabs that share a mnemonic thus take turns.
        for (int step = 1; step <= count(); ++step) {
            if (const int row = (currentRow() + step) % count(); hasMnemonic(row, character)) {
                setCurrentRow(row);
                return;
            }
        }
    }

private:
    // As wide as the widest tab. An empty list reports a width of -1, which max() lifts to 0.
    QSize sizeHint() const override { return {std::max(sizeHintForColumn(0), 0) + 2 * frameWidth(), 0}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Keeps the selection on a single valid row, whatever modifier keys are held. A click below
    // the last tab changes nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override
    {
        return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
    }

    // Replaces Qt's search by item text, which would find nothing as the labels are stored
    // elsewhere. Only the first character typed counts.
    void keyboardSearch(const QString& typed) override
    {
        if (!typed.isEmpty())
            turnToMnemonic(typed.front());
    }
};

class Notebook : public WidgetControl<QWidget> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT&) override
    {
        auto* book = new QWidget;
        auto* columns = new QHBoxLayout(book);
        columns->setContentsMargins({});
        columns->setSpacing(Gap);
        columns->addWidget(m_tabs = new TabList);
        columns->addLayout(createPageColumn(), 1);
        book->setFocusProxy(m_tabs);
        // With the label as its context the connection ends when the label is destroyed, so the
        // slot does not run without it.
        QObject::connect(m_tabs, &QListWidget::currentRowChanged, m_status, [this] { showCurrentPage(); });
        return book;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        case WM_CHAR: return turnByKey(Key(mp1, mp2));
        case BKM_INSERTPAGE: return insertPage(rowOf(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        case BKM_QUERYPAGEID: return findPage(rowOf(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        case BKM_SETDIMENSIONS: return setTabSize({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}, SHORT1FROMMP(mp2));
        case BKM_SETPAGEWINDOWHWND:
        case BKM_SETSTATUSLINETEXT:
        case BKM_SETTABTEXT:
        case BKM_QUERYTABTEXT: return rowOf(mp1) == NoPage ? 0 : handleAt(rowOf(mp1), msg, mp2);
        default: return std::nullopt;
        }
    }

    void styleChanged() override
    {
        if (m_tabs->currentRow() != NoPage)
            m_buttons->showButtonsOf(m_pages[m_tabs->currentRow()].window);
    }

    std::vector<int> labelsWithMnemonic(QChar character) const override
    {
        std::vector<int> rows;
        for (int row = 0; row < m_tabs->count(); ++row)
            if (m_tabs->hasMnemonic(row, character))
                rows.push_back(row);
        return rows;
    }
    int chosenLabel() const override { return m_tabs->currentRow(); }
    void chooseLabel(int row) override { m_tabs->setCurrentRow(row); }

private:
    struct Page {
        ULONG id;
        USHORT style;
        HWND window = NULLHANDLE;
        std::string tabText = {};
        QString status = {};
    };

    QLayout* createPageColumn()
    {
        m_status = new QLabel;
        m_status->setTextFormat(Qt::PlainText);
        QFont bold;
        bold.setBold(true);
        m_status->setFont(bold);
        auto* line = new QFrame;
        line->setFrameStyle(int{QFrame::HLine} | QFrame::Sunken);
        m_stack = new QStackedWidget;
        // The wishes of the pages are ignored, so a large page cannot force the notebook to grow.
        m_stack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Stands in for a page that has no window attached yet.
        m_stack->addWidget(m_blankPage = new QWidget);

        auto* column = new QVBoxLayout;
        column->setSpacing(Gap / 2);
        column->addWidget(m_status);
        column->addWidget(line);
        column->addWidget(m_stack, 1);
        column->addWidget(m_buttons = new ButtonRow);
        return column;
    }

    int pageCount() const { return static_cast<int>(m_pages.size()); }

    int rowOf(MPARAM id) const
    {
        const auto page = std::ranges::find(m_pages, static_cast<ULONG>(id), &Page::id);
        return page == m_pages.end() ? NoPage : static_cast<int>(page - m_pages.begin());
    }

    MRESULT handleAt(int row, ULONG msg, MPARAM mp2)
    {
        Page& page = m_pages[row];
        switch (msg) {
        case BKM_QUERYTABTEXT: return answerText(page.tabText, mp2);
        case BKM_SETPAGEWINDOWHWND: return attach(page, HWNDFROMMP(mp2));
        case BKM_SETSTATUSLINETEXT: page.status = window().toQt(textFrom(mp2)); break;
        case BKM_SETTABTEXT: page.tabText = textFrom(mp2); break;
        }
        showTabs();
        showCurrentPage();
        return TRUE;
    }

    static bool isPlace(USHORT place) { return place == BKA_FIRST || place == BKA_LAST || place == BKA_NEXT; }

    ULONG insertPage(int neighbour, USHORT style, USHORT place)
    {
        // BKA_NEXT needs an existing page to go by; the other two places do not look at the
        // neighbour.
        if (!isPlace(place) || (place == BKA_NEXT && neighbour == NoPage))
            return 0;
        const int row = place == BKA_FIRST ? 0 : place == BKA_LAST ? pageCount() : neighbour + 1;
        // The page is stored before its tab is made, so that any row the list reports has an
        // entry. Ids start at 1, which leaves 0 free to mean failure.
        m_pages.insert(m_pages.begin() + row, {++m_lastId, style});
        m_tabs->insertItem(row, QString());
        showTabs();
        if (pageCount() == 1) {
            // Set ahead of the row, so that showCurrentPage() sees no change and the owner gets no
            // notice for the first page.
            m_currentId = m_lastId;
            m_tabs->setCurrentRow(0);
        }
        return m_lastId;
    }

    ULONG findPage(int from, USHORT place, USHORT kind) const
    {
        if (!isPlace(place) || (place == BKA_NEXT && from == NoPage))
            return 0;
        const int step = place == BKA_LAST ? -1 : 1;
        const int start = place == BKA_FIRST ? 0 : place == BKA_LAST ? pageCount() - 1 : from + 1;
        // BKA_LAST walks backwards from the end, the others forwards; BKA_NEXT from row 1 starts
        // at row 2. A kind of 0 accepts any page.
        for (int row = start; row >= 0 && row < pageCount(); row += step)
            if (!kind || m_pages[row].style & kind)
                return m_pages[row].id;
        return 0;
    }

    // The size is kept for the whole kind, so pages inserted later get it too.
    bool setTabSize(QSize size, USHORT kind)
    {
        if (kind != BKA_MAJORTAB && kind != BKA_MINORTAB)
            return false;
        (kind == BKA_MAJORTAB ? m_majorSize : m_minorSize) = size;
        showTabs();
        return true;
    }

    bool attach(Page& page, HWND hwnd)
    {
        const WindowPtr child = findWindow(hwnd);
        // Only a child window of this notebook can become a page.
        if (!child || !child->widget() || child->parent() != window().handle())
            return false;
        page.window = hwnd;
        // A page without automatic sizing is held at the size it has now, which the stack would
        // otherwise change.
        if (!(page.style & BKA_AUTOPAGESIZE))
            child->widget()->setFixedSize(child->widget()->size());
        child->leavePlacingToQt();
        m_stack->addWidget(child->widget());
        showCurrentPage();
        return true;
    }

    /// Ctrl with Page Up or Page Down turns the page, also when the key comes from a control on it.
    std::optional<MRESULT> turnByKey(const Key& key)
    {
        if (!(key.flags & KC_CTRL) || m_pages.empty() || !(key.isPress(VK_PAGEUP) || key.isPress(VK_PAGEDOWN)))
            return std::nullopt;
        // Going back is done as pageCount() - 1 steps forward, which avoids a negative remainder:
        // with 5 pages, row 0 goes to (0 + 4) % 5 = 4.
        const int step = key.virtualKey == VK_PAGEDOWN ? 1 : pageCount() - 1;
        m_tabs->setCurrentRow((m_tabs->currentRow() + step) % pageCount());
        return TRUE;
    }

    void showTabs()
    {
        for (int row = 0; row < pageCount(); ++row) {
            const Page& page = m_pages[row];
            QListWidgetItem& tab = *m_tabs->item(row);
            tab.setData(LabelRole, window().toQtLabel(page.tabText));
            tab.setData(IndentRole, page.style & BKA_MAJOR ? 0 : MinorIndent);
            tab.setSizeHint(page.style & BKA_MAJOR ? m_majorSize : m_minorSize);
        }
        // A new label or size may change the widest tab, and the column's width with it.
        m_tabs->updateGeometry();
    }

    void showCurrentPage()
    {
        if (m_tabs->currentRow() == NoPage)
            return;
        const Page& page = m_pages[m_tabs->currentRow()];
        const WindowPtr child = findWindow(page.window);
        m_status->setText(page.style & BKA_STATUSTEXTON ? page.status : QString());
        // Left on a page that is hidden, Qt's focus would wander off to any widget.
        const QWidget* focus = m_stack->window()->focusWidget();
        // Must come before the stack changes its page. The focus moves to the tabs only on a real
        // turn, and only if it was on the old page or its buttons.
        if (page.id != m_currentId && (m_stack->isAncestorOf(focus) || m_buttons->isAncestorOf(focus)))
            m_tabs->setFocus();
        m_buttons->showButtonsOf(page.window);
        m_stack->setCurrentWidget(child && child->widget() ? child->widget() : m_blankPage);
        // This method also runs after changes of text or window, so the owner is told only when
        // the id differs from the last one shown.
        if (const ULONG previous = std::exchange(m_currentId, page.id); previous != page.id)
            notifyTurn({window().handle(), previous, page.id});
    }

    void notifyTurn(const PAGESELECTNOTIFY& turn)
    {
        // The row is always found, since pages are never removed and a first page has set
        // m_currentId by then.
        const HWND pageLeft = m_pages[rowOf(turn.ulPageIdCur)].window;
        // The notice is captured by value, as the caller's temporary is gone when the lambda runs.
        // WinSendMsg() returns after the owner has handled it, so the pointer to the copy is good
        // for that long.
        window().later([turn, pageLeft, owner = window().owner(), id = window().id()] {
            // A field that loses the focus stores its text, which the new page may be about to show.
            if (WinIsChild(WinQueryFocus(), pageLeft))
                WinSetFocus(turn.hwndBook);
            WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BKN_PAGESELECTED), MPFROMP(&turn));
        });
    }

    // Kept in step with the rows of m_tabs, which is why the list's current row can index it
    // directly.
    std::vector<Page> m_pages;
    ULONG m_lastId = 0;
    // The page last shown, used to tell a real turn from a mere refresh.
    ULONG m_currentId = 0;
    QSize m_majorSize;
    QSize m_minorSize;

    TabList* m_tabs = nullptr;
    QLabel* m_status = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_blankPage = nullptr;
    ButtonRow* m_buttons = nullptr;
};

const ControlClass<Notebook> notebookClass(WC_NOTEBOOK);

} // namespace
} // namespace os2::pm
