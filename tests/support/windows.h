#pragma once
/// Works a program's windows as a user would: the events enter Qt where those of a display do. Link test_windows.
///
///     TEST_F(Prompt, ReturnsWhatWasTyped)
///     {
///         std::string value;
///         test::drive([&] { value = guiPromptVariable(variable); }, [] {
///             const auto dialog = test::Window::find("Enter Variable");
///             dialog[id::Value].type("C:\\APPS");
///             dialog[DID_OK].click();
///         });
///         EXPECT_EQ(value, "C:\\APPS");
///     }

#include <os2/dialogs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace test {

/// Runs Qt offscreen, without the answers that the layer gives when there is no display. Call it before the first
/// window. With DORVAK_TEST_DISPLAY set the windows appear on that display, for watching a test.
void useOffscreenWindows();

/// Offscreen windows, and a message queue for the main thread. What windows are left are destroyed at the end.
class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    const HMQ m_queue;
};

/// Runs `program` on the main thread, where it may block in dialogs and message loops, and `script` on another, and
/// returns when both have. When the script fails, WM_QUIT is posted until the program gives up.
void drive(const std::function<void()>& program, const std::function<void()>& script);

/// Dispatches the calling thread's messages until there are none.
void dispatchMessages();
/// Like eventually(), but a thread with a queue goes on dispatching.
bool dispatchUntil(const std::function<bool()>& condition);

enum class Button { Left, Right };

/// A window, or one answer of a message box. Each action returns when the window's thread has dealt with it, or
/// waits in a dialog that it has opened. On the main thread that is only possible for actions that open none.
/// What cannot be found, or is hidden from the mouse, throws.
class Window {
public:
    Window(HWND hwnd) : m_hwnd(hwnd) {}

    /// Waits for a showing top-level window whose title holds this text and whose thread takes messages. The newest
    /// is taken, and one that waits for a modal dialog is not.
    static Window find(std::string_view title);
    /// Whether there is such a window now.
    static bool exists(std::string_view title);

    operator HWND() const { return m_hwnd; }
    /// The descendant with this id, a visible one if there is a choice. Of a message box, the button for an MBID_*.
    Window operator[](ULONG id) const;

    /// Of a message box, the message.
    std::string text() const;
    bool isVisible() const { return WinIsWindowVisible(m_hwnd); }
    bool isEnabled() const { return WinIsWindowEnabled(m_hwnd); }
    bool isChecked() const;
    bool hasFocus() const { return WinQueryFocus() == m_hwnd; }
    /// Waits until the window is hidden or destroyed.
    void waitUntilGone() const;
    /// Waits until the window's thread has nothing left to do, as after closing a box that it owns.
    void settle() const;

    // Points are in the window's own coordinates, and may lie outside it.
    void click() const { click(middle()); }
    void click(POINTL point, Button button = Button::Left) const;
    void doubleClick(POINTL point) const;
    void moveMouse(POINTL point) const;
    void pressMouse(POINTL point, Button button = Button::Left) const;
    void releaseMouse(POINTL point, Button button = Button::Left) const;
    void drag(POINTL from, POINTL to, Button button = Button::Left) const;
    /// Positive steps scroll up.
    void turnWheel(int steps) const;

    /// Presses keys such as "Tab", "Shift+Tab", "Return", "Esc", "Alt+N" or "Ctrl+End, Up". They go to whatever has
    /// the focus in the window's top-level window, or to an open menu.
    void press(std::string_view keys) const;
    /// Types text of the code page. A control is clicked first unless it has the focus.
    void type(std::string_view text) const;
    /// Selects all and types over it.
    void replaceText(std::string_view text) const;

    /// Chooses from the open popup menu, or else from the menu bar, by the beginnings of the labels without '~'.
    void chooseMenu(std::initializer_list<std::string_view> path) const;
    /// Clicks the close button of the title bar.
    void close() const;
    /// Drags the border.
    void resize(LONG cx, LONG cy) const;

    /// 0xRRGGBB as the display shows it.
    LONG pixel(POINTL point) const;
    /// Saves a PNG file under a host path.
    void savePicture(const std::filesystem::path& file) const;

private:
    POINTL middle() const;

    HWND m_hwnd;
    /// The MBID_* of a message box's button, else 0.
    ULONG m_answer = 0;
};

} // namespace test
