// A module for the tests to load.

#include <cstdlib>

extern "C" int sampleTwice(int number)
{
    return 2 * number;
}

extern "C" int sampleParse(const char* text)
{
    return std::atoi(text);
}
