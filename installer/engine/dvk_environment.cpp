#include "installer/engine/dvk_environment.h"

#include "installer/base/exceptions.h"
#include "installer/engine/fe_job.h"
#include "installer/engine/globals.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/environment.h>
#include <os2/format.h>

namespace {

template <class Value>
struct Keyword {
    PCSZ word;
    Value value;
};

constexpr Keyword<bool> YesOrNo[] = {{"YES", true}, {"NO", false}};
constexpr Keyword<ULONG> ExistingFileChoices[] = {
    {"PROMPT", EXISTING_PROMPT}, {"SKIP", EXISTING_SKIP}, {"OVERWRITE", EXISTING_OVERWRITE}};
constexpr Keyword<FEJobBase::Selection> Selections[] = {
    {"IGNORE", FEJobBase::Ignore}, {"INSTALL", FEJobBase::Install}, {"DEINSTALL", FEJobBase::Deinstall}};

/// The value that the variable's keyword stands for; `current` when it is not set.
template <class Value, std::size_t Count>
Value choice(const BSString& name, const Keyword<Value> (&keywords)[Count], Value current)
{
    const BSString text = dvkVariable(name);
    if (text.empty())
        return current;
    for (const auto& [word, value] : keywords)
        if (ascii::equalIgnoringCase(text, word))
            return value;
    throw FEEnvironmentExcept(name, text);
}

void provideDirectory(PCSZ name, PCSZ directory)
{
    if (dvkVariable(name).empty())
        os2::setEnvironment(name, os2::format("%c:\\%s", doshQueryBootDrive(), directory));
}

void applySelection(FEPackageJob& job)
{
    job.setSelection(
        choice(os2::format("DORVAK_SELECTPACKAGE%u", job.package().index), Selections, job.getSelection()));
}

/// A base package takes the movable targets along; one that a variable has set is no longer among them.
void applyTarget(FEPackageJob& job, FEJobList& movable)
{
    const BSString name = os2::format("DORVAK_TARGETPATH%u", job.package().index);
    const BSString target = dvkVariable(name);
    if (target.empty())
        return;
    if (doshIsValidFileName(target.c_str(), TRUE) != NO_ERROR)
        throw FEEnvironmentExcept(name, target);
    job.setTarget(target, movable);
    std::erase_if(movable, [&](const auto& other) { return other.get() == &job; });
}

void applySwitch(PCSZ name, ULONG flag)
{
    ULONG& flags = G_DvkGlobals.configFlags;
    flags = choice(name, YesOrNo, (flags & flag) != 0) ? flags | flag : flags & ~flag;
}

} // namespace

BSString dvkVariable(const BSString& name)
{
    std::string value;
    return DosScanEnv(name, value) == NO_ERROR ? value : "";
}

void dvkReadEnvironment()
{
    provideDirectory(AppsPathVariable, "APPS");
    provideDirectory(ToolsPathVariable, "TOOLS");

    const auto read = [](PCSZ name, ULONG& setting) { setting = choice(name, ExistingFileChoices, setting); };
    read("DORVAK_IFSAMEDATE", G_DvkGlobals.ulIfSameDate);
    read("DORVAK_IFEXISTINGOLDER", G_DvkGlobals.ulIfExistingOlder);
    read("DORVAK_IFEXISTINGNEWER", G_DvkGlobals.ulIfExistingNewer);
}

void dvkApplyEnvironment()
{
    G_DvkGlobals.showPages = choice("DORVAK_DISPLAYPAGES", YesOrNo, G_DvkGlobals.showPages);

    FEJobList movable = G_DvkGlobals.jobs;
    for (FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs)) {
        applySelection(*job);
        applyTarget(*job, movable);
    }

    applySwitch("DORVAK_UPDATECONFIGSYS", CONFIG_CONFIGSYS);
    applySwitch("DORVAK_INSTALLWPSCLASSES", CONFIG_CLASSES);
    applySwitch("DORVAK_CREATEWPSOBJECTS", CONFIG_OBJECTS);
}
