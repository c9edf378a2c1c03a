/*
 * Looks up messages in a file made from the input: without a cache, once more after that, and
 * finally with the input as the cached table. The cache is kept in extended attributes of the one
 * file at Path.
 */
#include "rtl/helpers/data/ea.h"
#include "rtl/helpers/text/tmf.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/support/system.h"

#include <array>

namespace {

constexpr PCSZ Path = "C:\\FUZZ.TMF";

std::pair<APIRET, std::string> lookUp(PCSZ name)
{
    const std::array parameters{"", " %1\r\n", "a parameter of some length"};
    // The third parameter has 26 characters, so a message that inserts it twice, as "b" in the
    // first seed does, needs 52 and does not fit into 40.
    std::vector<char> buffer(40);
    ULONG length = 0;
    const APIRET error =
        tmfGetMessageExt(parameters.data(), parameters.size(), buffer.data(), buffer.size(), name, Path, &length);
    require(error != NO_ERROR || std::string_view(buffer.data()).size() == length);
    return {error, {buffer.data(), length}};
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    return {
        "; messages\r\n<--A1-->: other\r\n<--A-->:  %1 and %2\r\nmore\r\n; comment\r\n<--b-->:%3%3\r\n",
        "A 11 5\nB 0 30\n\r\n<--A-->: an index and a file at once",
    };
}

void fuzzOne(std::string_view input)
{
    // The last input's cache would have this one's stamp too.
    eaDeleteByPath(Path, "TMF.FILEINFO");
    test::writeFile(Path, input);
    const auto uncached = lookUp("A");
    require(uncached.first != ERROR_MR_INV_MSGF_FORMAT && uncached.first != ERROR_READ_FAULT);
    // The second lookup may use what the first has cached, and must give the same code and text.
    require(lookUp("A") == uncached);

    // The cache is input as well.
    os2::File file;
    require(file.open(Path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE) == NO_ERROR);
    eaWriteTextByHandle(file.handle(), "TMF.MSGTABLE", std::string(input).c_str());
    file.close();
    lookUp("B");
}
