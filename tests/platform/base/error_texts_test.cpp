/*
 * Scans the files in INTERFACE_DIR and checks that DosGetMessage has a text for every line of the
 * form "constexpr APIRET NAME = 5".
 */
#include <os2/error_texts.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(ErrorTexts, EveryCodeOfTheInterfaceHasOne)
{
    int codes = 0;
    for (const auto& header : std::filesystem::directory_iterator(INTERFACE_DIR)) {
        std::ifstream file(header.path());
        for (std::string line, text; std::getline(file, line);) {
            if (APIRET code; std::sscanf(line.c_str(), "constexpr APIRET %*s = %u", &code) == 1) {
                EXPECT_EQ(DosGetMessage(code, "oso001.msg", text), NO_ERROR) << "error_texts.cpp lacks " << line;
                ++codes;
            }
        }
    }
    // Without this the test would pass even if no line matched the pattern.
    EXPECT_GT(codes, 0);
}
