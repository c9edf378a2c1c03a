#include "installer/dorvak.h"

#include <os2/paths.h>

int main(int argc, char** argv)
{
    const auto arguments = os2::programArguments(argc, argv, os2::Arguments::HostPaths);
    return arguments.empty() ? ExitFailed : dvkMain(arguments);
}
