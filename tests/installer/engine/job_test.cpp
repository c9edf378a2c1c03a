/*
 * Opens small scripts through the Installation fixture and checks the jobs that come of them. The
 * tests cover the selection a package gets from the version already installed, the way groups hand
 * selections down and sum them up, and the way a BASE target takes the targets below it along.
 * Where a test needs an installed package, install() has to run before open(), because a job takes
 * its status from what is installed.
 */
#include "tests/installer/engine/installation.h"

using namespace test;
using enum FEJobBase::Selection;
using enum FEPackageJob::Status;

namespace {

using Jobs = Installation;

TEST_F(Jobs, StatusAndPresetsFollowTheInstalledVersion)
{
    install(pck(1, R"(PACKAGEID="V\A\P1\1\2")"));
    // Version parts compare as numbers and a missing part counts as 0: against the installed 1\2,
    // 1\10 is an update, 1\1\9 is out of date and 1\2\0 is the same. The first case names package
    // P, not P1, so nothing of it is installed.
    const struct {
        std::string id;
        FEPackageJob::Status status;
        FEJobBase::Selection byDefault, toRepair, toUpdate, afterInstall;
    } cases[] = {
        {R"(V\A\P\1\2)", NotInstalled, Install, Ignore, Ignore, Ignore},
        {R"(V\A\P1\1\10)", OlderInstalled, Install, Install, Install, Deinstall},
        {R"(V\A\P1\1\1\9)", NewerInstalled, Ignore, Ignore, Ignore, Deinstall},
        {R"(V\A\P1\1\2\0)", SameInstalled, Install, Install, Ignore, Deinstall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        open(pck(1, "SELECT PACKAGEID=\"" + c.id + '"'));
        EXPECT_EQ(job(1).status(), c.status);
        EXPECT_EQ(job(1).getSelection(), c.byDefault);
        job(1).selectRepair();
        EXPECT_EQ(job(1).getSelection(), c.toRepair);
        job(1).selectUpdate();
        EXPECT_EQ(job(1).getSelection(), c.toUpdate);
        job(1).setSelection(Install);
        EXPECT_EQ(job(1).cycleSelection(), c.afterInstall);
    }
}

TEST_F(Jobs, GroupsPassSelectionsDownAndShowWhatCameOfThem)
{
    install(pck(1));
    open(R"(<GROUP TITLE="Outer"><GROUP TITLE="Inner">)" + pck(1, "SELECT NODESELECT") + "</GROUP>" + pck(2) +
         "</GROUP>");
    FEGroupJob& inner = *job(1).parent();
    FEGroupJob& outer = *inner.parent();
    const auto state = [&] {
        return std::vector{outer.getSelection(), inner.getSelection(), job(1).getSelection(), job(2).getSelection()};
    };
    // Outer is Mixed because its members differ: Inner has Install, package 2 has Ignore.
    EXPECT_EQ(state(), (std::vector{Mixed, Install, Install, Ignore}));
    outer.cycleSelection();
    EXPECT_EQ(state(), (std::vector{Install, Install, Install, Install}));
    outer.cycleSelection();
    // Package 2 is not installed, so Deinstall becomes Ignore for it, which makes Outer Mixed
    // again.
    EXPECT_EQ(state(), (std::vector{Mixed, Deinstall, Deinstall, Ignore}));

    ui.redrawnJobs.clear();
    // The group returns the selection it passed down, Ignore. NODESELECT turns that into Install
    // for the package, and the group then shows Install as well.
    EXPECT_EQ(inner.cycleSelection(), Ignore);
    EXPECT_EQ(state(), (std::vector{Mixed, Install, Install, Ignore}));
    // Redrawing goes from the package outwards, as each group's selection depends on its members.
    EXPECT_EQ(ui.redrawnJobs, (std::vector<FEJobBase*>{&job(1), &inner, &outer}));
}

TEST_F(Jobs, TypingABaseTargetGivesWhatPastingItGives)
{
    const std::string head = pck(1, R"(BASE TARGET="C:\APPS\FOO")") + pck(2, R"(TARGET="C:\APPS\FOO\PLUGINS")") +
                             pck(3, R"(TARGET="C:\APPS\OTHER")");
    const auto targets = [] { return Strings{job(1).getTarget(), job(2).getTarget(), job(3).getTarget()}; };
    const Strings moved = {"D:\\FOO", "D:\\FOO\\PLUGINS", "C:\\APPS\\OTHER"};

    open(head);
    EXPECT_FALSE(job(2).setTarget("C:\\APPS\\FOO\\PLUGINS", G_DvkGlobals.jobs));
    EXPECT_TRUE(job(1).setTarget("D:\\FOO", G_DvkGlobals.jobs));
    EXPECT_EQ(targets(), moved);

    open(head);
    FETargetEdit edit(job(1), G_DvkGlobals.jobs);
    // Deleting from the end passes through C:\APPS and C:\, which also contain package 3's target.
    // Package 3 must not be taken along from there, and package 2 must still follow once the text
    // has been empty.
    for (std::string text = job(1).getTarget(); !text.empty();) {
        text.pop_back();
        edit.setText(text);
    }
    for (std::size_t typed = 1; typed <= moved[0].size(); ++typed)
        EXPECT_EQ(edit.setText(moved[0].substr(0, typed)), typed == 1);
    EXPECT_EQ(targets(), moved);
}

} // namespace
