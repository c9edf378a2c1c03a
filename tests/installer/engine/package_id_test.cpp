/*
 * Checks how a package id is read from text, which error an incomplete one raises and how two ids
 * compare. A version always comes out as three numbers, whatever the text gave.
 */
#include "installer/engine/package_id.h"
#include "tests/installer/engine/support/archives.h"

#include <gtest/gtest.h>

namespace {

constexpr auto Optional = PackageID::Version::Optional;

TEST(PackageID, ReadsItsParts)
{
    EXPECT_EQ(PackageID(R"(V\A\P\1\2\3)").text(), R"(V\A\P\1\2\3)");
    // Leading zeros are dropped and the missing third part becomes 0.
    EXPECT_EQ(PackageID(R"(V\A\P\1\02)").text(), R"(V\A\P\1\2\0)");
    // A part counts up to its first character that is no digit: x gives 0, 2b gives 2, and the
    // empty part gives 0.
    EXPECT_EQ(PackageID(R"(V\A\P\x\2b\)").text(), R"(V\A\P\0\2\0)");
    EXPECT_EQ(PackageID(R"(V\A\P)", Optional).text(), R"(V\A\P\0\0\0)");
    // Without a backslash after it, the lone 1 is not taken as a version; the next line has the
    // backslash and gets 1\0\0.
    EXPECT_EQ(PackageID(R"(V\A\P\1)", Optional).text(), R"(V\A\P\0\0\0)");
    EXPECT_EQ(PackageID(R"(V\A\P\1\)", Optional).text(), R"(V\A\P\1\0\0)");
}

TEST(PackageID, SaysWhatIsMissingAndWhoAsked)
{
    test::useMessageFile();
    const std::pair<PCSZ, msg::Id> cases[] = {
        {nullptr, msg::IdMissing},
        {"V", msg::IdEndsAfterVendor},
        {"V\\A", msg::IdEndsAfterApplication},
        {"V\\A\\P", msg::IdEndsAfterPackage},
        {"V\\A\\P\\1", msg::IdLacksVersion},
        {"V\\A\\P\\1\\", msg::IdLacksVersion},
    };
    for (const auto& [text, message] : cases) {
        try {
            PackageID{text};
            ADD_FAILURE() << message;
        } catch (const FEConstructorExcpt& error) {
            EXPECT_NE(error.description.find(dvkMessage(message)), BSString::npos) << error.description;
            // The description also names the source file that constructed the id, here this one.
            EXPECT_NE(error.description.find("package_id_test"), BSString::npos) << error.description;
        }
    }
}

TEST(PackageID, ComparesNamesExactlyAndVersionsAsNumbers)
{
    const PackageID id(R"(V\A\P\1\2\3)");
    EXPECT_EQ(id.compare(id), IDCOMP_SAMEVERSION);
    // As text, 10 would come before 3; as a number it is newer.
    EXPECT_EQ(id.compare(PackageID(R"(V\A\P\1\2\10)")), IDCOMP_THISOLDER);
    EXPECT_EQ(id.compare(PackageID(R"(V\A\P\0\9\9)")), IDCOMP_THISNEWER);
    // The vendors differ only in case, which is enough to make the ids unrelated: no flag is set.
    EXPECT_EQ(id.compare(PackageID(R"(v\A\P\1\2\3)")), 0u);
}

} // namespace
