#include "rtl/helpers/system/dosh_environment.h"

#include "rtl/helpers/heap.h"

#include <os2/environment.h>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace std::string_literals;

TEST(EnvironmentList, EntriesAreReplacedByTheirWholeNameInAnyCase)
{
    DOSHENVLIST list;
    ASSERT_EQ(doshSplitEnvBlock("PATHEXT=.CMD\0PATH=C:\\OS2\0", &list), NO_ERROR);
    EXPECT_EQ(doshLookupEnvEntry(&list, "Path"), list.entries + 1);
    EXPECT_EQ(doshLookupEnvEntry(&list, "PAT"), nullptr);
    for (PCSZ entry : {PCSZ(list.entries[0]), "path=C:\\X", "NEW=a=b"})
        EXPECT_EQ(doshPutEnvEntry(&list, entry), NO_ERROR);

    PSZ block = nullptr;
    ULONG size = 0;
    ASSERT_EQ(doshJoinEnvBlock(&list, &block, &size), NO_ERROR);
    EXPECT_EQ(std::string(heap::Block<CHAR>(block).get(), size), "PATHEXT=.CMD\0path=C:\\X\0NEW=a=b\0\0"s);
    EXPECT_EQ(doshFreeEnvList(&list), NO_ERROR);
    EXPECT_EQ(doshFreeEnvList(&list), ERROR_INVALID_PARAMETER);

    ASSERT_EQ(doshSplitEnvBlock("", &list), NO_ERROR);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(doshPutEnvEntry(&list, "A=1"), ERROR_INVALID_PARAMETER);
}

TEST(EnvironmentList, TheProcessGivesItsVariablesIfItHasAny)
{
    os2::setEnvironment("SAMPLE", "gr\x81n");
    DOSHENVLIST list;
    ASSERT_EQ(doshCopyProcessEnv(&list), NO_ERROR);
    PSZ* const entry = doshLookupEnvEntry(&list, "sample");
    EXPECT_STREQ(entry ? *entry : "", "SAMPLE=gr\x81n");
    doshFreeEnvList(&list);

    char** const variables = std::exchange(environ, nullptr);
    EXPECT_EQ(doshCopyProcessEnv(&list), ERROR_BAD_ENVIRONMENT);
    environ = variables;
}
