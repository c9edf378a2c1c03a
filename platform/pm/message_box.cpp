/*
 * Shows a message box and returns the MBID_* code of the chosen button. WinMessageBox() turns the
 * style into a list of answers, whose first becomes the default button and from which
 * refusalAmong() picks the answer for a box closed without a choice. In unattended mode the list
 * goes to chooseButton() and no box is made. Otherwise runQtDialog() gets the box from
 * createBox(), and the answer is read from a property of the clicked button.
 */
#include "platform/pm/modal.h"
#include "platform/pm/qt_thread.h"
#include "platform/pm/unattended.h"
#include "platform/pm/window.h"

#include <os2/dialogs.h>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

using namespace os2::pm;

namespace {

constexpr ULONG ButtonsMask = 0x000F;
constexpr ULONG IconMask = 0x00F0;

const char* labelOf(ULONG answer)
{
    constexpr const char* Labels[] = {"&OK", "&Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No", "&Help"};
    // The labels must stand in the order of the MBID_* codes, with MBID_OK first.
    // answerUnattended() also counts on each beginning with an ampersand.
    return Labels[answer - MBID_OK];
}

/// Empty for an unknown style.
std::vector<ULONG> answersOf(ULONG style)
{
    switch (style & ButtonsMask) {
    case MB_OK: return {MBID_OK};
    case MB_RETRYCANCEL: return {MBID_RETRY, MBID_CANCEL};
    case MB_ABORTRETRYIGNORE: return {MBID_ABORT, MBID_RETRY, MBID_IGNORE};
    case MB_YESNO: return {MBID_YES, MBID_NO};
    case MB_YESNOCANCEL: return {MBID_YES, MBID_NO, MBID_CANCEL};
    case MB_CANCEL: return {MBID_CANCEL};
    }
    return {};
}

QMessageBox::Icon iconOf(ULONG style)
{
    switch (style & IconMask) {
    case MB_QUERY: return QMessageBox::Question;
    case MB_WARNING: return QMessageBox::Warning;
    case MB_INFORMATION: return QMessageBox::Information;
    case MB_ERROR: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

/// What a box answers when it is closed without a choice.
ULONG refusalAmong(const std::vector<ULONG>& answers)
{
    // Cancel wins over No, so Yes/No/Cancel gives MBID_CANCEL and Yes/No gives MBID_NO. A box with
    // only OK falls back to its first answer, so the list must not be empty.
    for (const ULONG refusal : {MBID_CANCEL, MBID_NO, MBID_ABORT})
        if (std::ranges::count(answers, refusal))
            return refusal;
    return answers.front();
}

QPushButton* addButton(QMessageBox& box, ULONG answer)
{
    // Buttons of one role keep their order.
    QPushButton* button = box.addButton(labelOf(answer), QMessageBox::AcceptRole);
    button->setProperty(AnswerProperty, answer);
    return button;
}

void addHelpButton(QMessageBox& box, HWND owner)
{
    // In the row of buttons but not known to it, so that it does not close the box.
    auto* button = new QPushButton(labelOf(MBID_HELP));
    button->setProperty(AnswerProperty, MBID_HELP);
    // Otherwise, once it had the focus, it would become the button that Enter presses.
    button->setAutoDefault(false);
    box.findChild<QDialogButtonBox*>()->layout()->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [owner] { WinPostMsg(owner, WM_HELP, 0, CMDSRC_PUSHBUTTON); });
}

/// Qt makes a box as wide as its text, which can leave too little room for the title between the title bar's buttons.
void widenForTitle(QMessageBox& box)
{
    const QFontMetrics metrics = box.fontMetrics();
    // A title 200 wide in a font 16 high asks for 300 + 128 = 428. The spacer has no height and
    // spans all columns in a row of its own, so it only widens.
    const int width = metrics.horizontalAdvance(box.windowTitle()) * 3 / 2 + 8 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox* createBox(HWND owner, const QString& text, const QString& title, ULONG style)
{
    auto* box = new QMessageBox(iconOf(style), title, QString());
    // Markup in the program's text is shown as it stands and not interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    const auto answers = answersOf(style);
    for (const ULONG answer : answers) {
        QPushButton* button = addButton(*box, answer);
        if (answer == answers.front())
            box->setDefaultButton(button);
        // A box with a single button has it as both default and escape button.
        if (answer == refusalAmong(answers))
            box->setEscapeButton(button);
    }
    if (style & MB_HELP)
        addHelpButton(*box, owner);
    widenForTitle(*box);
    return box;
}

ULONG answerUnattended(std::string_view text, std::string_view title, const std::vector<ULONG>& answers)
{
    std::vector<std::string> labels;
    for (const ULONG answer : answers)
        labels.emplace_back(labelOf(answer) + 1);
    const auto chosen = chooseButton(labels);
    // `chosen` is an index into the labels, which are in the order of the answers.
    const ULONG answer = chosen ? answers[*chosen] : refusalAmong(answers);
    printAnswered(title, {std::string(text)}, labelOf(answer) + 1);
    return answer;
}

} // namespace

ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, ULONG style)
{
    const auto answers = answersOf(style);
    if (answers.empty())
        return MBID_ERROR;
    if (unattended())
        return answerUnattended(text, title, answers);

    const QString qtText = toQt(text, currentCodePage()).remove('\r');
    const QString qtTitle = toQt(title, currentCodePage());
    // Stands when the box ends without a clicked button.
    ULONG answer = refusalAmong(answers);
    runQtDialog(
        owner, [&] { return createBox(owner, qtText, qtTitle, style); },
        [&](QDialog& box) {
            if (const QAbstractButton* clicked = static_cast<QMessageBox&>(box).clickedButton())
                answer = clicked->property(AnswerProperty).toUInt();
        });
    return answer;
}
