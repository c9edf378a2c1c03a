#include <os2/console.h>

#include "platform/base/host.h"

#include <os2/codepages.h>

#include <unistd.h>

void os2::print(std::string_view text)
{
    host::writeAll(STDOUT_FILENO, CodePage::system().toUtf8(text));
}

void os2::printError(std::string_view text)
{
    host::writeAll(STDERR_FILENO, CodePage::system().toUtf8(text));
}
