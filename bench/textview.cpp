/// Showing HTML takes time in proportion to its length, whatever it holds.

#include "bench/bench.h"
#include "rtl/helpers/controls/txv.h"
#include "rtl/helpers/controls/txv_html.h"
#include "rtl/helpers/heap.h"

#include <os2/resources.h>

namespace {

constexpr std::size_t Short = 100'000;
constexpr std::size_t Long = 1'000'000;
// The long text is ten times the short one, so this allows a fifth more than linear growth.
constexpr double Limit = 12;
/// The runs are so short that it takes many to find an undisturbed one.
constexpr int Runs = 40;

constexpr std::string_view Chapter =
    "<H2>Installing</H2>\n<P>Choose the packages that you want, and press <B>Next</B>. Files that are in use are "
    "replaced at the next start; see <I>Questions &amp; answers</I> for more.\n<UL>\n<LI>The base package\n<OL><LI>"
    "programs<LI>help files</OL>\n<LI>The <TT>TOOLS</TT> directory\n</UL>\n<PRE>SET PATH=C:\\APPS\n\tREM done</PRE>\n";

// Repeats the piece to the wanted size, converts the result and gives it to the view, all within
// the timing.
void show(HWND view, std::string_view piece, std::size_t size)
{
    std::string html;
    // Adds whole pieces, so the text can run over the size by less than one piece.
    while (html.size() < size)
        html += piece;
    // The conversion gets the address of the pointer, as it may put another buffer in its place.
    // heap::take then receives whichever one is current.
    PSZ text = heap::copy(html);
    bench::require(txvConvertFromHTML(&text, nullptr, nullptr, nullptr), "the conversion");
    WinSetWindowText(view, heap::take(text));
}

void compare(std::string_view name, HWND view, std::string_view piece)
{
    // Emptying the view is not timed, so neither side pays for removing the text before it.
    const auto [measured, baseline] = bench::compare(
        [&] { show(view, piece, Long); }, [&] { show(view, piece, Short); }, [&] { WinSetWindowText(view, ""); }, Runs);
    bench::report(name, measured, baseline, Limit);
}

} // namespace

void runBenchmarks()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const HAB hab = WinInitialize();
    const HMQ queue = WinCreateMsgQueue(hab);
    txvRegisterTextView(hab);
    const TXVCDATA data{.cbData = sizeof data, .flStyle = TXVS_VSCROLL | TXVS_AUTOVHIDE};
    const HWND view =
        WinCreateWindow(HWND_DESKTOP, WC_XTEXTVIEW, "", 0, 0, 0, 500, 400, NULLHANDLE, HWND_TOP, 0, &data);
    const TXVFORMAT format{.fWordWrap = TRUE, .lSpaceBefore = 5, .lSpaceAfter = 5};
    WinSendMsg(view, TXVM_SETFORMAT, 0, MPFROMP(&format));

    compare("text view: 1 MB of HTML / 100 KB", view, Chapter);
    // Opens an entity, a comment and a tag that never end, 125,000 times over in the long text.
    // Searching to the end of the text for each would take time with the square of the length.
    compare("text view: the same, of markup never closed", view, "&a<!--<b");
    WinDestroyMsgQueue(queue);
}
