/*
 * Parses the input as a profile, once accepting and once refusing long values. Accepted content is
 * written to a new image and parsed again.
 */
#include "tests/fuzz/fuzzer.h"

#include <os2/profile_image.h>

#include <cstdlib>

using namespace os2;

std::vector<std::string> fuzzSeeds()
{
    ProfileContent content;
    content["App"]["Key"] = "value";
    content["App"]["Empty"];
    content["No keys"];
    const std::string small = *profileImage(content);
    // One byte beyond MaxProfileLength makes this a long value. The small image was taken before
    // it was added.
    content["App"]["Long"].assign(MaxProfileLength + 1, 'x');
    return {*profileImage({}), small, *profileImage(content)};
}

/// What is accepted is no larger than its file and survives being written again.
void fuzzOne(std::string_view input)
{
    for (const auto longValues : {LongValues::Accept, LongValues::Refuse})
        if (const auto content = parseProfile(input, longValues)) {
            // Accepted content without an image makes value() throw, and nothing here catches
            // that.
            const std::string image = profileImage(*content).value();
            if (image.size() > input.size() || parseProfile(image, longValues) != content)
                std::abort();
        }
}
