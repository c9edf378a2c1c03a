/*
 * Runs a program in a process of its own on an X display and operates it from outside with real
 * clicks and keys. The program prints where two controls are, waits in its dialog and then prints
 * the answers, which the test compares with its input.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"
#include "tests/support/display.h"

#include <os2/controls.h>
#include <os2/threads.h>

#include <sstream>

namespace test {
namespace {

/// Prints where an item is, measured as X does.
void printPlace(HWND dialog, ULONG id)
{
    SWP frame, item;
    WinQueryWindowPos(dialog, &frame);
    WinQueryWindowPos(WinWindowFromID(dialog, id), &item);
    // The y axis is turned over and the middle of the item taken: in a frame 200 high, an item 10
    // high at y 20 gives 175. The x lies 8 pixels inside the left edge.
    std::printf("%d %d\n", item.x + 8, frame.cy - item.y - item.cy / 2);
}

void askForForm()
{
    WinCreateMsgQueue(0);
    const HWND dialog = loadDialog(id::Form);
    printPlace(dialog, id::Backup);
    printPlace(dialog, DID_OK);
    // The test reads these places while the dialog is still waiting, so they cannot stay in the
    // buffer.
    std::fflush(stdout);
    const ULONG result = WinProcessDlg(dialog);
    std::printf("result=%u name=%s overwrite=%u backup=%u ", result, WinQueryDlgItemText(dialog, id::Name).c_str(),
                WinQueryButtonCheckstate(dialog, id::Overwrite), WinQueryButtonCheckstate(dialog, id::Backup));
    std::printf("answer=%u", WinMessageBox(0, "Go on?", "Question", MB_YESNO));
}

/// The parameter says whether a second thread has the windows, while the main thread only waits for it.
using RealDisplay = testing::TestWithParam<bool>;

TEST_P(RealDisplay, ADialogTakesClicksAndKeys)
{
    const Display display;
    Process program([&] {
        setenv("DISPLAY", display.name().c_str(), 1);
        TID second;
        if (GetParam())
            return DosCreateThread(&second, askForForm) || DosWaitThread(second);
        askForForm();
        return false;
    });
    const std::string window = display.activate("File Exists");
    int backupX, backupY, okX, okY;
    std::istringstream(program.output()) >> backupX >> backupY >> okX >> okY;

    display.type("C:\\App");
    // Tab and Down choose Overwrite, then alt+n returns to the name, where End puts the s behind
    // the text.
    display.press({"Tab", "Down", "alt+n", "End", "s"});
    display.click(window, backupX, backupY);
    display.click(window, okX, okY);
    display.activate("Question");
    display.press({"Return"});

    const Outcome outcome = program.wait();
    EXPECT_TRUE(outcome.output.ends_with("result=1 name=C:\\Apps overwrite=1 backup=1 answer=6")) << outcome.output;
    EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(OnEitherThread, RealDisplay, testing::Bool());

} // namespace
} // namespace test
