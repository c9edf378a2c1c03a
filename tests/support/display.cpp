/*
 * Runs a private X server with a window manager and drives programs on it through xdotool. The
 * constructor starts the server, learns its display number and only then starts the manager,
 * because on() puts that number into the environment of the commands it prepares. The other
 * methods wait by polling with eventually() and throw when the expected window doesn't come or go.
 */
#include "tests/support/display.h"

#include "tests/support/system.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace test {
namespace {

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

// The server picks a free number and prints it once it is ready. Its abstract socket leaves nothing behind.
Display::Display()
    : m_server({{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp", "-nolisten",
                 "unix"}})
{
    // Waits for the line's end and not just for some output, or a number such as 12 could be read
    // as 1.
    if (!eventually([&] { return m_server.output().ends_with('\n'); }))
        throw std::runtime_error("Xvfb does not start");
    m_name = ':' + firstLine(m_server.output());

    // The window manager runs its start-up command when it is ready to manage windows.
    m_manager.emplace(on({{"openbox", "--sm-disable", "--startup", "echo ready"},
                          {{"XDG_CACHE_HOME", systemDirectory()}, {"XDG_CONFIG_HOME", systemDirectory()}}}));
    if (!eventually([&] { return m_manager->output().find("ready") != std::string::npos; }))
        throw std::runtime_error("openbox does not start");
}

Command Display::on(Command command) const
{
    command.environment["DISPLAY"] = m_name;
    command.environment["QT_QPA_PLATFORM"] = "";
    return command;
}

// Needs at least the subcommand, which is arguments[1] once the program's name is in front. A
// failure throws, so callers that expect one while they wait use run() instead.
std::string Display::xdotool(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), "xdotool");
    const Outcome outcome = run(on({arguments, {{"LC_ALL", "C.UTF-8"}}}));
    if (outcome.exitCode != 0)
        throw std::runtime_error("xdotool " + arguments[1] + ": " + outcome.errors);
    return outcome.output;
}

std::string Display::activate(const std::string& title) const
{
    std::string window;
    // Activation is only a request to the window manager, so it is repeated until the window
    // really has the focus. The search is repeated too, as the window may not exist yet; of
    // several matches the first is taken.
    const auto isActive = [&] {
        window = firstLine(run(on({{"xdotool", "search", "--onlyvisible", "--name", title}})).output);
        if (window.empty())
            return false;
        run(on({{"xdotool", "windowactivate", window}}));
        return firstLine(run(on({{"xdotool", "getwindowfocus"}})).output) == window;
    };
    if (!eventually(isActive))
        throw std::runtime_error("no window appears with the title " + title);
    return window;
}

void Display::click(const std::string& window, int x, int y) const
{
    xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

void Display::press(std::vector<std::string> keys) const
{
    keys.insert(keys.begin(), "key");
    xdotool(keys);
}

void Display::type(const std::string& text) const
{
    // The "--" keeps a text that begins with a dash from being taken for an option.
    xdotool({"type", "--", text});
}

bool Display::shows(const std::string& title) const
{
    // The search exits with an error when it finds nothing, which is an answer here and no
    // failure.
    return run(on({{"xdotool", "search", "--onlyvisible", "--name", title}})).exitCode == 0;
}

void Display::press(const std::string& title, std::vector<std::string> keys) const
{
    activate(title);
    press(std::move(keys));
}

// A menu is a window of its own, without a title of its own, so it is known by being new.
void Display::chooseMenu(const std::string& title, const std::vector<std::string>& keys) const
{
    activate(title);
    std::set<std::string> menus;
    for (std::size_t next = 0; next < keys.size(); ++next) {
        // Has to be taken before the key is pressed, or a menu that opens quickly would count as
        // an old window.
        const std::set<std::string> before = visibleWindows();
        press({keys[next]});
        // The last key chooses an item and opens no further menu. With the keys alt+f and s, the
        // first waits for a menu and the second goes straight to the wait for its closing.
        if (next + 1 == keys.size())
            break;
        std::vector<std::string> opened;
        if (!eventually([&] {
                std::ranges::set_difference(visibleWindows(), before, std::back_inserter(opened));
                return !opened.empty();
            }))
            throw std::runtime_error("no menu opens with " + keys[next] + " in " + title);
        menus.insert(opened.begin(), opened.end());
    }
    // Waits for the recorded menus to go and not for the earlier set of windows to return, since
    // the choice may itself open a window.
    const auto isMenu = [&](const std::string& window) { return menus.contains(window); };
    if (!eventually([&] { return std::ranges::none_of(visibleWindows(), isMenu); }))
        throw std::runtime_error("the menu stays open after " + keys.back() + " in " + title);
}

void Display::close(const std::string& title, std::vector<std::string> keys) const
{
    press(title, std::move(keys));
    // The keys were sent once; from here on it only waits.
    if (!eventually([&] { return !shows(title); }))
        throw std::runtime_error("the window " + title + " stays");
}

void Display::answer(const std::string& title, const std::string& text) const
{
    activate(title);
    type(text);
    close(title, {"Return"});
}

void Display::outwait(const std::string& title, const std::string& key) const
{
    // Presses the key again at each attempt, for a window that doesn't take it at once. It doesn't
    // activate the window, so the key goes to whatever has the focus, and at least one is sent
    // even if the window is already gone.
    if (!eventually([&] {
            press({key});
            return !shows(title);
        }))
        throw std::runtime_error("the window " + title + " stays");
}

std::set<std::string> Display::visibleWindows() const
{
    std::istringstream ids(run(on({{"xdotool", "search", "--onlyvisible", "--name", ""}})).output);
    // The set sorts the ids, as set_difference() in chooseMenu() requires.
    return {std::istream_iterator<std::string>(ids), std::istream_iterator<std::string>()};
}

} // namespace test
