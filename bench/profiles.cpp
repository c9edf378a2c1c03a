/*
 * Writes a profile of many equal applications, then times opening it, listing its names and
 * reading each value back. The file is written once for each size, outside the timing.
 */
#include "bench/bench.h"

#include <os2/format.h>
#include <os2/profiles.h>

using namespace os2;

namespace {

// Turns one running number into application and key: 45 becomes key Key5 of application 2.
constexpr int KeysPerApplication = 20;

/// Opens a profile like a package database and reads every value.
double secondsToRead(int applications)
{
    const std::string path = format("C:\\%d.INI", applications);
    const std::string value(200, 'x');
    const HINI written = PrfOpenProfile(path.c_str());
    ProfileUpdate update(written);
    for (int i = 0; i < applications * KeysPerApplication; ++i)
        PrfWriteProfileString(written, format("Vendor\\Tools\\%d", i / KeysPerApplication).c_str(),
                              format("Key%d", i % KeysPerApplication).c_str(), value.c_str());
    bench::require(update.commit() == NO_ERROR, "writing the profile");

    return bench::seconds([&] {
        const HINI profile = PrfOpenProfile(path.c_str());
        int found = 0;
        // Without an application profileNames lists the applications, and with one its keys.
        for (const auto& application : profileNames(profile))
            for (const auto& key : profileNames(profile, application.c_str()))
                found += profileString(profile, application.c_str(), key.c_str()) == value;
        // Counts only values that came back unchanged, so a lost or damaged one ends the
        // benchmark.
        bench::require(found == applications * KeysPerApplication, "reading the profile");
        PrfCloseProfile(profile);
    });
}

} // namespace

void runBenchmarks()
{
    bench::report("read a profile: 1,000 applications / 100", secondsToRead(1000), secondsToRead(100), 15);
}
