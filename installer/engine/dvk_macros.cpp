// The $(...) macros in attribute values.

#include "installer/engine/dvk_helpers.h"

#include "installer/engine/decimal.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/environment.h>

#include <utility>

namespace {

// Only counts at the very start of a text: with boot drive C, "?:\OS2" becomes "C:\OS2". This
// replacement is not part of the count that dvkResolveMacros() returns.
constexpr std::string_view BootDriveMacro = "?:\\";
constexpr std::string_view MacroOpening = "$(";

// Values that each name the next one twice lead to no cycle, but to no end that anybody could wait for either.
constexpr ULONG MaxReplacements = 10'000;
constexpr std::size_t MaxLength = 1'000'000;

BSString installedTarget(const BSString& name)
{
    // The version may be left out, and findPackage() compares only vendor, application and
    // package, so the macro finds whichever version is listed.
    const PackageID id(name, PackageID::Version::Optional);
    const FEDBPackage* const package = G_pDatabase->findPackage(id);
    if (!package)
        throw FEFatalErrorExcpt(msg::MacroPackageMissing, {id.name()});
    return package->targetPath;
}

const FEPackageJob* jobOfIndex(std::string_view name)
{
    // all_of also holds for an empty name, hence the first test. A number that no job has gives
    // null, and valueOf() then takes it for a variable.
    if (!name.empty() && std::ranges::all_of(name, ascii::isDigit))
        for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
            if (job->package().index == leadingDecimal(name))
                return job;
    return nullptr;
}

BSString variableValue(const BSString& name)
{
    // The environment comes first. The user is asked only when it lacks the name, with the prompt
    // from G_varPrompts or else one made from the bare name.
    if (std::string value; DosScanEnv(name, value) == NO_ERROR)
        return value;
    const auto defined = G_varPrompts.find(name);
    return guiPromptVariable(defined != G_varPrompts.end() ? defined->second : FEVarPrompt{name});
}

BSString valueOf(const BSString& written)
{
    const bool forwardSlashes = written.starts_with('/');
    const BSString name = written.substr(forwardSlashes ? 1 : 0);

    BSString value;
    if (name.find('\\') != name.npos)
        value = installedTarget(name);
    else if (const FEPackageJob* job = jobOfIndex(name))
        value = job->getTarget();
    else
        value = variableValue(written);

    if (forwardSlashes)
        std::ranges::replace(value, '\\', '/');
    return value;
}

/// The macros whose values are being resolved in turn. Places count from the end of the text, since what stands
/// behind a value does not change meanwhile.
class Nesting {
public:
    /// Throws when the macro stands in its own value.
    void enter(const BSString& name, std::size_t begin, std::size_t end)
    {
        // A macro that starts at or behind the end of an open value is not part of it. In "$(A)x",
        // A is entered with begin 5 and end 1; when its value "$(B)" stands there, B begins at 5
        // too, and 5 > 1 puts it inside A.
        while (!m_open.empty() && begin <= m_open.back().end)
            m_open.pop_back();
        for (Value& outer : m_open) {
            if (outer.name == name)
                throw FEFatalErrorExcpt(msg::MacroContainsItself, {name});
            // A value may supply only the start of a macro. In "$(A)B)" with the value "$(" for A,
            // the text becomes "$(B)": B ends at 0, beyond A's end of 2, so A is stretched to 0.
            outer.end = std::min(outer.end, end);
        }
        m_open.push_back({name, end});
    }

private:
    struct Value {
        BSString name;
        std::size_t end;
    };

    std::vector<Value> m_open;
};

} // namespace

ULONG dvkResolveMacros(BSString& text)
{
    if (text.size() <= BootDriveMacro.size())
        return 0;
    if (text.starts_with(BootDriveMacro))
        text.front() = doshQueryBootDrive();

    const BSString original = text;
    Nesting nesting;
    for (ULONG count = 0;; ++count) {
        const std::size_t begin = text.find(MacroOpening);
        // Without an opening, begin is npos and this search gives npos as well, so one test covers
        // both a missing opening and a missing parenthesis.
        const std::size_t closing = text.find(')', begin);
        if (closing == text.npos)
            return count;
        if (count == MaxReplacements || text.size() > MaxLength)
            throw FEFatalErrorExcpt(msg::MacrosTooLong, {original});

        const BSString name = text.substr(begin + MacroOpening.size(), closing - begin - MacroOpening.size());
        // Entered before the value is fetched, so a macro within itself throws before the user is
        // prompted for it again. The next round searches from the start and so finds macros inside
        // the value.
        nesting.enter(name, text.size() - begin, text.size() - closing - 1);
        text.replace(begin, closing + 1 - begin, valueOf(name));
    }
}

ULONG dvkResolveMacrosPsz(PSZ* text)
{
    BSString resolved = *text;
    const ULONG count = dvkResolveMacros(resolved);
    const PSZ copy = heap::copy(resolved);
    if (!copy)
        throw std::bad_alloc();
    // The old text must come from malloc, since it is freed here. That happens last: if resolving
    // or copying throws, the caller still has its text unchanged.
    std::free(std::exchange(*text, copy));
    return count;
}
