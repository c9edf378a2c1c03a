#pragma once
/// A real X display of the test's own, with a window manager, for programs that run as processes.

#include "tests/support/process.h"

#include <optional>
#include <set>

namespace test {

class Display {
public:
    /// Throws when the server or the window manager does not come up.
    Display();

    /// The value for DISPLAY.
    const std::string& name() const { return m_name; }
    /// The command with what it needs to use this display.
    Command on(Command command) const;
    /// Runs xdotool and returns what it printed; throws when it fails.
    std::string xdotool(std::vector<std::string> arguments) const;

    /// Waits for a window whose title matches the regular expression, makes it the active one, and returns its id.
    std::string activate(const std::string& title) const;
    /// At a point measured from the window's top left corner.
    void click(const std::string& window, int x, int y) const;
    /// Keys as X names them: "Tab", "Return", "alt+n".
    void press(std::vector<std::string> keys) const;
    void type(const std::string& text) const;

    /// Whether a visible window's title matches the regular expression.
    bool shows(const std::string& title) const;
    /// Activates the window, then presses the keys.
    void press(const std::string& title, std::vector<std::string> keys) const;
    /// Activates the window and chooses from a menu: the first key opens it, each further one but the last a submenu,
    /// and the last chooses. A key goes only once the menu that it is for shows, since a program may open one after
    /// the key has come. Returns when the menus are gone; throws when one does not open or close.
    void chooseMenu(const std::string& title, const std::vector<std::string>& keys) const;
    /// Presses the keys in the window and waits until it is gone; throws when it stays.
    void close(const std::string& title, std::vector<std::string> keys) const;
    /// Types the text into the window and closes it with Return.
    void answer(const std::string& title, const std::string& text) const;
    /// For a window that takes no key until its work is done: presses the key, into whichever window has the focus,
    /// until the window is gone.
    void outwait(const std::string& title, const std::string& key) const;

private:
    /// The ids of the windows that are mapped now, with a name or none.
    std::set<std::string> visibleWindows() const;

    Process m_server;
    std::string m_name;
    std::optional<Process> m_manager;
};

} // namespace test
