#include "builder/script/document.h"
#include "builder/script/outline.h"

#include <gtest/gtest.h>

namespace {

std::string programs(const SCPckTag& package)
{
    std::string text;
    for (const auto& element : package.list<SCExecuteAttr>())
        text += std::to_string(element.getId()) + element.getProgram();
    return text;
}

SCPckTag packageOfThree(bool renumber)
{
    SCPckTag package(1, renumber);
    for (const PCSZ program : {"a", "b", "c"})
        package.addExecuteProgram(program);
    return package;
}

TEST(Lists, GapsAreClosedOrReused)
{
    for (const bool renumber : {true, false}) {
        auto package = packageOfThree(renumber);
        package.removeExecuteById(2);
        package.removeExecuteById(9);
        package.addExecuteProgram("d");
        EXPECT_EQ(programs(package), renumber ? "1a2c3d" : "1a3c2d");
        package.removeExecuteById(1);
        package.renumberExecute();
        EXPECT_EQ(programs(package), renumber ? "1c2d" : "2c1d");
    }
}

TEST(Lists, RemovalByAddressTakesOnlyOwnElements)
{
    auto package = packageOfThree(true);
    const auto other = package;
    EXPECT_EQ(package.removeExecute(nullptr), 1u);
    EXPECT_EQ(package.removeExecute(other.getExecute(1)), 2u);
    EXPECT_EQ(package.removeExecute(package.getExecute(2)), 0u);
    EXPECT_EQ(programs(package), "1a2c");
    EXPECT_EQ(other.copyExecuteExcept(2).lowestFreeId(), 2);
}

TEST(Lists, AssignmentReplacesTheElementsButNotTheRenumberFlag)
{
    SCPckTag target(7, false);
    target.addRequires();
    target = packageOfThree(true);
    target.removeExecuteById(1);
    EXPECT_EQ(target.getId(), 1);
    EXPECT_EQ(target.countRequires(), 0);
    EXPECT_EQ(programs(target), "2b3c");
}

TEST(Lists, PackagesAndGroupsMove)
{
    SCGroupTag root(1, true);
    root.addEmptyPck()->setTitle("first");
    EXPECT_EQ(root.addPck(packageOfThree(true))->getId(), 2);
    SCGroupTag& inner = *root.addGroup();

    EXPECT_EQ(root.movePckToGroup(1, 2) + root.movePckTo(3, &inner) + root.copyPckToGroup(nullptr, 1), 3u);
    EXPECT_EQ(root.movePckToGroup(1, 1) + root.copyPckToGroup(root.getPck(1), 1), 0u);
    EXPECT_EQ(root.countPcks(), 1);
    EXPECT_EQ(inner.getPck(1)->getTitle(), "first");
    EXPECT_EQ(programs(*inner.getPck(2)), "1a2b3c");

    inner.addGroup()->setTitle("innermost");
    root.moveGroupsTo(inner);
    ASSERT_EQ(root.countGroups(), 1);
    inner.moveGroupsTo(root);
    EXPECT_EQ(inner.countGroups(), 0);
    EXPECT_EQ(root.getGroup(2)->getTitle(), "innermost");

    root = inner;
    EXPECT_EQ(root.countPcks(), 2);
}

TEST(Lists, PagesAreFoundByIndexUpToTheFirstGap)
{
    SCBodyTag body(1, false);
    for (const USHORT index : {10, 20, 30, 40})
        body.addPage()->setIndex(index);
    body.removePageById(3);
    EXPECT_EQ(body.findPageByIndex(20), body.getPage(2));
    EXPECT_EQ(body.findPageByIndex(40), nullptr);

    body = SCBodyTag(body);
    body.removePageById(1);
    EXPECT_EQ(body.findPageByIndex(40), body.getPage(2));
}

TEST(Outline, CountsAtItsLastLevel)
{
    SCOutline outline;
    EXPECT_EQ(compareOutlines(addToLevel(outline, 1), outline), 0);
    outline.setOutline(2);
    outline.appendLevel(5);
    EXPECT_EQ(addToLevel(outline, -2).levels, (SCOutline{{2, 3}}.levels));
    EXPECT_EQ(compareOutlines(outline, {{2, 5, 1}}), -1);
    EXPECT_EQ(compareOutlines(outline, {{1, 9}}), 1);

    for (USHORT value = 1; value <= 9; ++value)
        outline.appendLevel(value);
    outline.dropLevel();
    EXPECT_EQ(outline.levels, (SCOutline{{2, 5, 1, 2, 3, 4, 5, 6, 7}}.levels));
}

} // namespace
