/*
 * Reads single keys from standard input and reports or sets the shift and Num Lock state. A
 * terminal gets special settings for the length of one key, while input that has no terminal
 * settings is read byte by byte. The shift calls prefer what noteShiftState has left in two
 * atomics and otherwise ask the Linux console.
 */
#include <os2/keyboard.h>

#include "platform/base/host.h"
#include "platform/base/shift_state.h"
#include "platform/base/waiting.h"

#include <os2/codepages.h>

#include <atomic>
#include <bit>
#include <csignal>

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char Escape = '\x1B';
constexpr int UnknownState = -1;

std::atomic<int> notedShiftState = UnknownState;
std::atomic<os2::host::NumLockSwitch> notedSwitch = nullptr;

/// While this lives, the terminal hands over each key as it is pressed and shows none.
class SingleKeys {
public:
    explicit SingleKeys(const termios& normal) : m_normal(normal)
    {
        termios settings = normal;
        // Without ICANON a key arrives before Enter is pressed, and without ISIG Ctrl+C arrives as
        // a character, which KbdCharIn turns into the signal later.
        settings.c_lflag &= ~(ICANON | ECHO | ISIG);
        // Enter then arrives as a carriage return, not as a line feed.
        settings.c_iflag &= ~ICRNL;
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
    SingleKeys(const SingleKeys&) = delete;
    ~SingleKeys() { tcsetattr(STDIN_FILENO, TCSANOW, &m_normal); }

private:
    termios m_normal;
};

APIRET readByte(char& byte)
{
    for (;;) {
        os2::host::waitReadable(STDIN_FILENO);
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count >= 0)
            return count > 0 ? NO_ERROR : ERROR_HANDLE_EOF;
        // EAGAIN leads back to the wait, so a descriptor set not to block still waits for its
        // byte.
        if (errno != EINTR && errno != EAGAIN)
            return os2::host::errorFrom(errno);
    }
}

APIRET readKey(const termios& normal, char& character)
{
    const SingleKeys mode(normal);
    std::string utf8;
    // The leading one bits of the first byte give the length of a UTF-8 sequence: 0xC3 has two, so
    // one more byte is read, while an ASCII byte has none and ends the loop at once.
    do {
        utf8 += '\0';
        if (const APIRET error = readByte(utf8.back()))
            return error;
    } while (std::ssize(utf8) < std::countl_one(static_cast<UCHAR>(utf8.front())));

    // The rest of a function key's sequence must not be taken for typing.
    if (utf8.front() == Escape)
        tcflush(STDIN_FILENO, TCIFLUSH);
    character = os2::CodePage::system().fromUtf8Lossy(utf8)[0];
    return NO_ERROR;
}

} // namespace

APIRET KbdCharIn(CHAR* character)
{
    termios normal;
    if (tcgetattr(STDIN_FILENO, &normal) != 0)
        return readByte(*character);

    // Ctrl+C ends the program only now that the terminal has its echo back.
    const APIRET error = readKey(normal, *character);
    // ISIG is taken from the normal settings, so a program that has turned signals off just gets
    // the character.
    if (error == NO_ERROR && (normal.c_lflag & ISIG) && static_cast<cc_t>(*character) == normal.c_cc[VINTR])
        kill(getpid(), SIGINT);
    return error;
}

APIRET KbdQueryShiftState(USHORT* state)
{
    if (const int noted = notedShiftState; noted != UnknownState) {
        *state = static_cast<USHORT>(noted);
        return NO_ERROR;
    }
    // This byte carries the request in and the shift state out.
    char request = TIOCL_GETSHIFTSTATE;
    char locks = 0;
    if (ioctl(STDIN_FILENO, TIOCLINUX, &request) != 0 || ioctl(STDIN_FILENO, KDGKBLED, &locks) != 0)
        return ERROR_NOT_SUPPORTED;
    *state = (request & (1 << KG_SHIFT) ? KBDSTF_LEFTSHIFT : 0) | (locks & K_NUMLOCK ? KBDSTF_NUMLOCK_ON : 0);
    return NO_ERROR;
}

APIRET KbdSetShiftState(USHORT state)
{
    const bool on = state & KBDSTF_NUMLOCK_ON;
    if (const auto numLockSwitch = notedSwitch.load()) {
        numLockSwitch(on);
        return NO_ERROR;
    }
    char locks = 0;
    if (ioctl(STDIN_FILENO, KDGKBLED, &locks) != 0)
        return ERROR_NOT_SUPPORTED;
    // The other lock flags go back as they were read.
    const unsigned long wanted = on ? locks | K_NUMLOCK : locks & ~K_NUMLOCK;
    return os2::host::resultOf(ioctl(STDIN_FILENO, KDSKBLED, wanted));
}

void os2::host::noteShiftState(USHORT state, NumLockSwitch numLockSwitch)
{
    notedSwitch = numLockSwitch;
    notedShiftState = state;
}
