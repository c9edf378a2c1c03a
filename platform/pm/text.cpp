// Window texts, and their way between a code page and Qt.

#include "platform/pm/at_once.h"
#include "platform/pm/queue.h"
#include "platform/pm/window.h"

using namespace os2;
using namespace os2::pm;

namespace {

// Both directions search this table before the code page, so these four bytes become triangles on
// the way to Qt and the same bytes on the way back.
constexpr struct {
    char byte;
    char16_t character;
} Triangles[] = {{0x10, u'\u25BA'}, {0x11, u'\u25C4'}, {0x1E, u'\u25B2'}, {0x1F, u'\u25BC'}};

char32_t characterOf(char byte, const CodePage& codePage)
{
    for (const auto& triangle : Triangles)
        if (triangle.byte == byte)
            return triangle.character;
    return codePage.toUnicode(byte);
}

// A character that the code page lacks becomes a question mark, so the result has one byte for
// each character.
char byteOf(char32_t character, const CodePage& codePage)
{
    for (const auto& triangle : Triangles)
        if (triangle.character == character)
            return triangle.byte;
    return codePage.fromUnicode(character).value_or('?');
}

} // namespace

namespace os2::pm {

QString toQt(std::string_view text, const CodePage& codePage)
{
    // No single-byte code page reaches beyond 16 bits.
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    // Each byte yields one UTF-16 unit. The transform therefore fills the whole string, which
    // starts uninitialized.
    std::ranges::transform(text, result.data(),
                           [&](char byte) { return QChar(static_cast<char16_t>(characterOf(byte, codePage))); });
    return result;
}

std::string fromQt(const QString& text, const CodePage& codePage)
{
    std::string result;
    // UCS-4 joins surrogate pairs, so a character beyond 16 bits gives one question mark and not
    // two.
    for (const char32_t character : text.toUcs4())
        result += byteOf(character, codePage);
    return result;
}

const CodePage& currentCodePage()
{
    const auto queue = Queue::current();
    return queue ? *queue->codePage : CodePage::system();
}

// The queue that owns the window decides, whichever thread asks. A window without a queue takes
// the calling thread's code page.
const CodePage& Window::codePage() const
{
    return m_queue ? *m_queue->codePage : currentCodePage();
}

QString Window::toQt(std::string_view text) const
{
    return pm::toQt(text, codePage());
}

QString Window::toQtLabel(std::string_view text) const
{
    // Ampersands are doubled first; otherwise those that stand for a tilde would be doubled too.
    // "~Cut & paste" becomes "&Cut && paste".
    return toQt(text).replace('&', "&&").replace('~', '&');
}

std::string Window::fromQt(const QString& text) const
{
    return pm::fromQt(text, codePage());
}

} // namespace os2::pm

BOOL WinSetCp(HMQ hmq, ULONG codePage)
{
    const auto queue = Queue::find(hmq);
    const CodePage* table = CodePage::find(codePage);
    if (!queue || !table)
        return FALSE;
    // Both lookups have succeeded by now, so a failed call leaves the queue's code page as it was.
    queue->codePage = table;
    queue->codePageNumber = codePage;
    return TRUE;
}

ULONG WinQueryCp(HMQ hmq)
{
    const auto queue = Queue::find(hmq);
    return queue ? queue->codePageNumber.load() : 0;
}

std::optional<std::string> WinCpTranslateString(ULONG sourceCodePage, std::string_view text, ULONG targetCodePage)
{
    const CodePage* target = CodePage::find(targetCodePage);
    // UTF-8 text needs no source table, so this comes before the source is looked up. An unknown
    // target falls through to the empty result below.
    if (target && sourceCodePage == Utf8CodePage)
        return target->fromUtf8Lossy(text);
    const CodePage* source = CodePage::find(sourceCodePage);
    if (!source || !target)
        return std::nullopt;
    return target->fromUtf8Lossy(source->toUtf8(text));
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    // Kept here, so that it is there whether or not the procedure passes the message on.
    std::string copy = text ? text : "";
    window->update([&](Window::State& state) { state.text = copy; });
    // The length leaves out the terminator. The text belongs to this function, so the pointer is
    // good only while the message is being handled.
    WNDPARAMS parameters{.fsStatus = WPM_TEXT, .cchText = static_cast<ULONG>(copy.size()), .pszText = copy.data()};
    WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&parameters));
    showAtOnce(*window);
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, const std::string& text)
{
    return WinSetWindowText(hwnd, text.c_str());
}

// Asks the window procedure twice, for the length and then for the text.
std::string WinQueryWindowText(HWND hwnd)
{
    WNDPARAMS length{.fsStatus = WPM_CCHTEXT};
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&length));
    if (length.cchText == 0)
        return {};

    // One more byte holds the terminator: a length of 5 gives a buffer of 6, and 6 is the size
    // passed on.
    std::string text(length.cchText + 1, '\0');
    WNDPARAMS query{.fsStatus = WPM_TEXT, .cchText = static_cast<ULONG>(text.size()), .pszText = text.data()};
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&query));
    // Going through the C string cuts the result at the first zero, so no padding remains if the
    // text came out shorter than announced.
    return text.c_str();
}
