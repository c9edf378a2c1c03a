/*
 * Checks the helpers that start programs, wait, search object windows, cover the desktop, and
 * recognize a running instance or the keyboard's state. Host windows use record(), which keeps the
 * latest parameters of each message in a shared map that tests then consult. Most tests stay
 * within the test process, while those about a display start a second process through startOn()
 * and follow it by what it prints. Such output also serves as a signal, so a test waits for it
 * before taking its next step.
 */
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/support/display.h"
#include "tests/support/system.h"

#include <os2/console.h>
#include <os2/environment.h>
#include <os2/format.h>
#include <os2/keyboard.h>
#include <os2/printing.h>
#include <os2/processes.h>
#include <os2/threads.h>

#include <map>

namespace {

using test::Window;

/// The latest parameters of each message.
std::map<ULONG, std::pair<MPARAM, MPARAM>> received;

MRESULT record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    received[msg] = {mp1, mp2};
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND createObject(PCSZ className, HWND parent = HWND_OBJECT, ULONG id = 0)
{
    // HWND_BOTTOM puts each window behind its older siblings, so a walk from the top meets them in
    // the order of creation. The search for error windows depends on that.
    return WinCreateWindow(parent, className, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, id);
}

class WinhPrograms : public test::WindowTest {
protected:
    /// Returns the exit code, or -1 when the program does not start.
    int launch(const PROGDETAILS& details) const
    {
        // Without this, the notice of an earlier program would end the wait at once.
        received.clear();
        const HAPP program = winhLaunchProgram(m_client, &details);
        if (!program || !test::dispatchUntil([] { return received.contains(WM_APPTERMINATENOTIFY); }))
            return -1;
        // The notice carries the program's handle first and its exit code second.
        EXPECT_EQ(received[WM_APPTERMINATENOTIFY].first, program);
        return static_cast<int>(received[WM_APPTERMINATENOTIFY].second);
    }

    const Window m_client = test::createHostWindow(100, 100, record);
};

TEST_F(WinhPrograms, EachKindOfProgramGetsItsShellAndItsSettings)
{
    for (const std::string name : {"SHELL.EXE", "COMMAND.COM", "WINOS2.COM", "Work\\APP.EXE"})
        test::writeProgram("C:\\" + name, R"(IFS='|'; printf %s "${0##*/}|$*|$A$B" > ran; exit 3)");
    os2::setEnvironment("OS2_SHELL", "C:\\SHELL.EXE");
    os2::setEnvironment("A", "0");
    PrfWriteProfileString(HINI_USERPROFILE, "WINOS2", "PM_GlobalWindows31Settings", "A=1;B=2");

    // "*" asks for the kind's own shell. Command files go to their shell with /C, whatever the
    // case of their extension, and "app" is found as APP.EXE in the start directory. The last
    // field is A then B: 12 where the Windows settings apply, otherwise 0, which is the inherited
    // A with nothing for B.
    const struct {
        ULONG kind;
        PCSZ executable, ran;
    } cases[] = {
        {PROG_WINDOWABLEVIO, "my job.cmd", "SHELL.EXE|/C|my job.cmd|x|0"},
        {PROG_WINDOWEDVDM, "job.Bat", "COMMAND.COM|/C|job.Bat|x|0"},
        {PROG_VDM, "*", "COMMAND.COM|x|0"},
        {PROG_WINDOWS_LAST, "*", "WINOS2.COM|x|12"},
        {PROG_ENHANCED_FIRST, "*", "WINOS2.COM|/3|x|12"},
        {PROG_ENHANCED_LAST, "APP.EXE", "APP.EXE|x|12"},
        {PROG_FULLSCREEN, "app", "APP.EXE|x|0"},
    };
    for (const auto& c : cases) {
        const PROGDETAILS details{.progt = {c.kind},
                                  .pszExecutable = c.executable,
                                  .pszParameters = "x",
                                  .pszStartupDir = "C:\\Work",
                                  .pszEnvironment = "B=ignored\0"};
        EXPECT_EQ(launch(details), 3) << c.ran;
        EXPECT_EQ(test::readFile("C:\\Work\\ran"), c.ran);
    }
    // An unknown program, a missing start directory and an empty record must each fail to start
    // rather than report an exit code.
    EXPECT_EQ(launch({.pszExecutable = "missing"}), -1);
    EXPECT_EQ(launch({.pszExecutable = "SHELL", .pszStartupDir = "C:\\Missing"}), -1);
    EXPECT_EQ(launch({}), -1);

    os2::setEnvironment("OS2_SHELL", "");
    // The blanks and the '&' must reach the command processor as part of the name. If the line
    // were split there, the script's 7 would not come back.
    test::writeFile("C:\\a & b.cmd", "EXIT 7\r\n");
    EXPECT_EQ(launch({.progt = {PROG_FULLSCREEN}, .pszExecutable = "C:\\a & b.cmd"}), 7);
    EXPECT_EQ(launch({.progt = {PROG_FULLSCREEN}, .pszExecutable = "*", .pszParameters = "/c EXIT 8"}), 8);
}

TEST_F(WinhPrograms, WaitingDispatchesButKeepsAQuit)
{
    // The quit message is posted first and must neither stop the wait nor be lost. A wait of 49
    // dispatches nothing, one of 50 does, and WM_QUIT is still in the queue afterwards.
    WinPostMsg(NULLHANDLE, WM_QUIT);
    WinPostMsg(m_client, WM_USER);
    winhWaitDispatching(NULLHANDLE, 49);
    EXPECT_FALSE(received.contains(WM_USER));
    winhWaitDispatching(NULLHANDLE, 50);
    EXPECT_TRUE(received.contains(WM_USER));
    QMSG message{};
    EXPECT_TRUE(WinPeekMsg(&message, PM_REMOVE));
    EXPECT_EQ(message.msg, WM_QUIT);
}

TEST_F(WinhPrograms, QueuesAndErrorWindowsAreFoundAmongTheObjectWindows)
{
    const PID process = os2::currentProcessId();
    TID thread;
    // A queue must be found from its own thread and from another one. The thread is waited for
    // before its id is looked up again, because by then its queue must be gone.
    DosCreateThread(&thread, [&] {
        const HMQ queue = WinCreateMsgQueue(42);
        HAB anchor = NULLHANDLE;
        EXPECT_EQ(winhFindThreadQueue(process, os2::currentThreadId(), &anchor), queue);
        EXPECT_EQ(anchor, 42u);
        EXPECT_EQ(winhFindThreadQueue(process, os2::MainThread, nullptr), m_queue);
    });
    DosWaitThread(thread);
    EXPECT_EQ(winhFindThreadQueue(process, thread, nullptr), NULLHANDLE);
    EXPECT_EQ(winhFindThreadQueue(process + 1, os2::MainThread, nullptr), NULLHANDLE);

    WinRegisterClass("PM Hard Error", WinDefWindowProc, 0, 0);
    WinRegisterClass("Own frame", WinDefWindowProc, CS_FRAME, 0);
    // The four clients differ in class and parent. The first has no frame as its parent and is
    // passed over. The second is known by its class, and the third counts as the system error,
    // since CS_FRAME makes its parent a frame. The fourth comes later in the order and must not
    // displace the third.
    createObject("Host", createObject("Host"), FID_CLIENT);
    const HWND hard = createObject("PM Hard Error", createObject(WC_FRAME), FID_CLIENT);
    const HWND other = createObject("Host", createObject("Own frame"), FID_CLIENT);
    createObject("Host", createObject(WC_FRAME), FID_CLIENT);
    HWND hardError, systemError;
    testing::internal::CaptureStdout();
    winhFindErrorWindows(&hardError, &systemError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), os2::format("Utility: Found System Error %08X\n", other));
    EXPECT_EQ(std::pair(hardError, systemError), std::pair(hard, other));
}

TEST_F(WinhPrograms, TheDesktopIsCoveredRepaintedAndAsked)
{
    const HWND frame = WinQueryWindow(m_client, QW_PARENT);
    const Window cover = winhCreateCoverWindow(frame);
    // Children are listed from the top, so the cover lies behind the frame it was created for.
    EXPECT_EQ(os2::childWindows(HWND_DESKTOP), (std::vector<HWND>{frame, cover}));
    EXPECT_EQ(test::placeOf(cover), test::placeOf(HWND_DESKTOP));
    EXPECT_EQ(cover.pixel({5, 5}), WinQuerySysColor(SYSCLR_BACKGROUND));

    winhInvalidateTopWindows();
    EXPECT_TRUE(WinQueryUpdateRect(m_client, nullptr));

    EXPECT_TRUE(winhCheckClassRegistered("WPFolder"));
    EXPECT_FALSE(winhCheckClassRegistered("NoSuchClass"));

    EXPECT_EQ(winhCountPrintJobs(), 0u);
    const HDC printer = DevOpenPrinterDC(SplEnumQueue().at(0).name);
    // Starting and ending a document makes one job, so the two pairs make two.
    for (const LONG code : {DEVESC_STARTDOC, DEVESC_ENDDOC, DEVESC_STARTDOC, DEVESC_ENDDOC})
        DevEscape(printer, code, "Report");
    EXPECT_EQ(winhCountPrintJobs(), 2u);
}

/// Runs a function in a process with windows on a real display.
test::Process startOn(const test::Display& display, const std::function<void()>& body)
{
    return test::Process([&] {
        // The variable is set in the child process alone, and before the queue is created, so that
        // its windows open on the given display.
        setenv("DISPLAY", display.name().c_str(), 1);
        WinCreateMsgQueue(NULLHANDLE);
        body();
        return 0;
    });
}

HWND showFrame(PCSZ title)
{
    // The host function returns the client, but the title and the task list entry belong to the
    // frame around it.
    const HWND frame = WinQueryWindow(test::createHostWindow(200, 100, record), QW_PARENT);
    WinSetWindowText(frame, title);
    return frame;
}

// The child registers first and lists itself as a task; the test process then plays the second
// instance. The order matters: posting must be seen to work while the window stays minimized, so
// that the later switch is known to come from the check with TRUE.
TEST(WinhDisplay, ASecondInstanceSwitchesToTheFirst)
{
    constexpr PCSZ Semaphore = "\\SEM32\\ONLYONE";
    const test::Display display;
    test::Process first = startOn(display, [] {
        const BOOL later = winhCheckSingleInstance(Semaphore, TRUE);
        const HWND frame = showFrame("First");
        winhAddToTasklist(frame, NULLHANDLE);
        // Printed only after the task list entry exists, so whoever reads it can count on finding
        // the entry.
        os2::print(later ? "later " : "first ");
        for (QMSG message; WinGetMsg(&message); WinDispatchMsg(&message))
            if (message.hwnd == frame && message.msg == WINH_FIRST_TASK_MESSAGE)
                os2::print("posted");
    });
    const std::string window = display.activate("First");
    ASSERT_TRUE(test::eventually([&] { return first.output() == "first "; }));
    display.xdotool({"windowminimize", "--sync", window});

    // With FALSE the call only tells that an instance is running and leaves its window alone.
    EXPECT_TRUE(winhCheckSingleInstance(Semaphore, FALSE));
    EXPECT_STREQ(WinQuerySwitchList().at(0).szSwtitle, "First");
    winhPostFirstTask();
    EXPECT_TRUE(test::eventually([&] { return first.output() == "first posted"; }));
    const auto isActive = [&] {
        return test::run(display.on({{"xdotool", "getactivewindow"}})).output == window + '\n';
    };
    EXPECT_FALSE(isActive());

    EXPECT_TRUE(winhCheckSingleInstance(Semaphore, TRUE));
    EXPECT_TRUE(test::eventually(isActive));

    // Once the first process is gone, its entry and its semaphore must go too, so the next check
    // finds no earlier instance.
    first.kill();
    EXPECT_TRUE(WinQuerySwitchList().empty());
    EXPECT_FALSE(winhCheckSingleInstance(Semaphore, TRUE));
}

TEST(WinhDisplay, ShiftAndNumLockAreThoseOfTheKeyboard)
{
    const test::Display display;
    // Shift goes down before the program exists, so no key message can tell it. The state has to
    // be asked of the display.
    display.xdotool({"keydown", "Shift_R"});
    test::Process program = startOn(display, [] {
        showFrame("Keys");
        std::string shown;
        test::dispatchUntil([&] {
            // The keypad's 1 is a digit only while the display has Num Lock on.
            // Only presses count: a key's release may come after the next key has been pressed.
            const auto message = received.extract(WM_CHAR);
            const auto key =
                message ? std::optional(os2::Key(message.mapped().first, message.mapped().second)) : std::nullopt;
            // The keys act as commands: F2 switches Num Lock on, and a keypad 1 that arrives as a
            // digit switches it off. Extracting the message above makes each press act once.
            if (key && key->isPress(VK_F1 + 1))
                winhSwitchNumLock(TRUE);
            else if (key && key->isPress() && SHORT1FROMMP(message.mapped().second) == '1')
                winhSwitchNumLock(FALSE);
            USHORT state = 0;
            KEYSTATES keys{};
            KbdQueryShiftState(&state);
            // FALSE makes this call read the key states into the table instead of setting them.
            WinSetKeyboardStateTable(&keys, FALSE);
            const std::string now = os2::format("[shift %u lock %d %d]", doshIsShiftDown(),
                                                !!(state & KBDSTF_NUMLOCK_ON), keys[VK_NUMLOCK] & KS_TOGGLED);
            // Prints only when the state changes, so the end of the output is the current state.
            if (std::exchange(shown, now) != now)
                os2::print(now);
            // Never being satisfied keeps the program dispatching for as long as the test needs
            // it.
            return false;
        });
    });
    display.activate("Keys");
    // Given as a key code rather than a name, so the display's Num Lock decides what the key
    // yields.
    constexpr PCSZ Keypad1 = "87";
    const struct {
        std::vector<std::string> input;
        PCSZ state;
    } steps[] = {
        {{"getactivewindow"}, "[shift 1 lock 0 0]"},    {{"keyup", "Shift_R"}, "[shift 0 lock 0 0]"},
        {{"keydown", "Shift_L"}, "[shift 1 lock 0 0]"}, {{"keyup", "Shift_L"}, "[shift 0 lock 0 0]"},
        {{"key", "F2"}, "[shift 0 lock 1 1]"},          {{"key", Keypad1}, "[shift 0 lock 0 0]"},
        {{"key", "Num_Lock"}, "[shift 0 lock 1 1]"},
    };
    // Each step starts from the state the last one left. The first sends no key and merely
    // confirms the Shift held since before the start.
    for (const auto& step : steps) {
        display.xdotool(step.input);
        ASSERT_TRUE(test::eventually([&] { return program.output().ends_with(step.state); }))
            << step.input.back() << ": " << program.output();
    }
}

} // namespace
