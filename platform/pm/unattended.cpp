/*
 * Stands in for the user: answerWindow() names a window's push buttons, has chooseButton() match
 * them against a process-wide list of words, reports the outcome with printAnswered(), then
 * presses the chosen button or refuses the window. Words are used up from the front, so they must
 * follow the order in which windows ask. State::toldToClose carries over to the next call for the
 * same window, where a sole button is no longer pressed and a main window gets a stronger refusal.
 */
#include "platform/pm/unattended.h"

#include "platform/base/handle_table.h"
#include "platform/pm/control.h"
#include "platform/pm/dialog_items.h"
#include "platform/pm/modal_loop.h"
#include "platform/pm/tree.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/controls.h>

#include <QStringList>

namespace os2::pm {
namespace {

using State = Window::State;

struct Answers {
    std::mutex mutex;
    QStringList words = qEnvironmentVariable("OS2_ANSWERS").split(',', Qt::SkipEmptyParts);
};

/// Texts come from archives too, so nothing that a terminal would obey gets through.
std::string printable(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF matches neither branch and is dropped, while a lone CR becomes a line
        // break: "a\rb\r\nc" gives three lines.
        if (text[i] == '\r' && !text.substr(i).starts_with("\r\n"))
            plain += '\n';
        else if (text[i] >= ' ' || text[i] == '\n' || text[i] == '\t')
            plain += text[i];
    }
    return fromQt(toQt(plain, currentCodePage()).trimmed(), CodePage::system());
}

std::string labelOf(HWND item)
{
    std::string text = WinQueryWindowText(item);
    // A class may keep its text to itself.
    if (const auto window = findWindow(item); window && !window->control())
        text = window->text();
    // "~Yes" becomes "Yes" here, while a '~' in any other kind of item stays as part of its text.
    if (WinSendMsg(item, WM_QUERYDLGCODE) & (DLGC_BUTTON | DLGC_STATIC))
        std::erase(text, '~');
    return text;
}

/// The text of an icon is only the number of its resource.
bool isIcon(HWND item)
{
    return WinQueryClassName(item) == WC_STATIC && (WinQueryWindowULong(item, QWL_STYLE) & SS_KIND) == SS_ICON;
}

std::vector<std::string> textsOf(HWND dialog)
{
    std::vector<std::string> texts;
    for (const HWND item : itemsOf(dialog))
        if (WinQueryClassName(item) != WC_FRAME && !isIcon(item) &&
            !(WinSendMsg(item, WM_QUERYDLGCODE) & DLGC_PUSHBUTTON))
            texts.push_back(labelOf(item));
    return texts;
}

/// A button goes by its label, but the two with the system's ids are OK and Cancel whatever they say.
std::string nameOf(HWND button)
{
    const std::string label = printable(labelOf(button));
    // These labels go before the ids: "~No" with DID_CANCEL answers to "no", whereas "~Save" with
    // DID_OK answers to "ok".
    for (const char* word : {"yes", "no", "abort", "retry", "ignore"})
        if (equalIgnoringCase(label, word))
            return label;
    const USHORT id = WinQueryWindowUShort(button, QWS_ID);
    return id == DID_OK ? "ok" : (id == DID_CANCEL ? "cancel" : label);
}

// Only a main window gets two stages: a posted SC_CLOSE, which its program can still handle in its
// own way, and WM_QUIT if it comes to wait again.
void refuse(Window& window, bool secondTime)
{
    const HWND hwnd = window.handle();
    if (!isFrame(window))
        endModalLoop(hwnd);
    else if (window.get(&State::isDialog))
        WinDismissDlg(hwnd, DID_CANCEL);
    else if (!secondTime)
        WinPostMsg(hwnd, WM_SYSCOMMAND, SC_CLOSE, CMDSRC_OTHER);
    else
        WinPostMsg(hwnd, WM_QUIT);
}

} // namespace

std::optional<std::size_t> chooseButton(const std::vector<std::string>& labels)
{
    if (labels.size() == 1)
        return 0;
    auto& answers = host::processWide<Answers>();
    const std::lock_guard lock(answers.mutex);
    // Only the front word counts. With "no,yes" waiting, the labels "yes" and "no" give index 1,
    // and "yes" is left for a later call. A word that fits no label stays in front.
    for (std::size_t i = 0; i < labels.size() && !answers.words.empty(); ++i)
        if (equalIgnoringCase(labels[i], answers.words.front().trimmed().toStdString())) {
            answers.words.pop_front();
            return i;
        }
    return std::nullopt;
}

void printAnswered(std::string_view title, const std::vector<std::string>& texts, std::string_view answer)
{
    std::string report = "== " + printable(title) + " ==\n";
    for (const std::string& text : texts)
        if (const std::string line = printable(text); !line.empty())
            report += line + '\n';
    printError(report + "-> " + printable(answer) + '\n');
}

void answerWindow(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return;
    auto buttons = pushButtonsOf(hwnd);
    // A window that has outlived its only button, or being closed, would be asked for ever.
    const bool secondTime = window->get(&State::toldToClose);
    // With no buttons left, chooseButton() finds nothing and the window is refused instead.
    if (secondTime && buttons.size() == 1)
        buttons.clear();

    // Runs parallel to `buttons`, so the chosen index serves for both.
    std::vector<std::string> names;
    std::ranges::transform(buttons, std::back_inserter(names), nameOf);
    const auto chosen = chooseButton(names);
    const char* const refusal = isFrame(*window) && !window->get(&State::isDialog) ? "Close" : "Cancel";
    printAnswered(window->text(), textsOf(hwnd), chosen ? labelOf(buttons[*chosen]) : refusal);
    // Set before acting, so that it already holds if the press or the refusal makes the window
    // wait again. A choice among several buttons leaves it unchanged.
    window->update([&](State& state) { state.toldToClose |= buttons.size() == 1 || !chosen; });
    if (chosen)
        pressButton(buttons[*chosen]);
    else
        refuse(*window, secondTime);
}

} // namespace os2::pm
