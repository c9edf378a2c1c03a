/*
 * Checks KbdCharIn on a pseudoterminal, where it must switch off echo and line mode for one key
 * and restore them, and on a pipe, which it reads to the end.
 */
#include "platform/base/host.h"
#include "tests/support/process.h"

#include <os2/keyboard.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>

TEST(Keyboard, ATerminalGivesOneKeyWithoutEchoAndIsLeftAsItWas)
{
    int keys, terminal;
    ASSERT_EQ(openpty(&keys, &terminal, nullptr, nullptr, nullptr), 0);
    const auto echoes = [&] {
        termios settings;
        return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) && (settings.c_lflag & ICANON);
    };
    test::Process reader([&] {
        dup2(terminal, STDIN_FILENO);
        CHAR key;
        return KbdCharIn(&key) == NO_ERROR ? key : 0;
    });

    // A key sent before echo is off would be echoed and spoil the last check.
    ASSERT_TRUE(test::eventually([&] { return !echoes(); }));
    os2::host::writeAll(keys, "ä");
    // Two UTF-8 bytes arrive as the one code page character 0x84.
    EXPECT_EQ(reader.wait().exitCode, 0x84);
    EXPECT_TRUE(echoes());
    pollfd echo{.fd = keys, .events = POLLIN};
    EXPECT_EQ(poll(&echo, 1, 0), 0);
}

TEST(Keyboard, APipeGivesItsBytesAndThenItsEnd)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    dup2(ends[0], STDIN_FILENO);
    os2::host::writeAll(ends[1], "yn");
    // The end of the pipe is reported only once its writing side is closed.
    close(ends[1]);

    std::string keys;
    CHAR key;
    APIRET result;
    while ((result = KbdCharIn(&key)) == NO_ERROR)
        keys += key;
    EXPECT_EQ(keys, "yn");
    EXPECT_EQ(result, ERROR_HANDLE_EOF);
}
