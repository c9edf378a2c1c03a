// Opening archives, and what is asked of them afterwards. The script is read in fe_script.cpp.

#include "installer/engine/fe_archive.h"

#include "installer/engine/fe_rexx.h"
#include "installer/engine/globals.h"
#include "installer/engine/package_id.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/codepages.h>
#include <os2/environment.h>
#include <os2/format.h>
#include <os2/paths.h>

#include <utility>

namespace {

// Only a failure to open tells an external archive from the main one. Error codes without a case
// of their own count as a damaged archive.
msg::Id messageFor(int archiveError, bool external)
{
    switch (archiveError) {
    case ARCERR_REVISION: return msg::ArchiveTooNew;
    case ARCERR_NOSIGNATURE: return msg::NotAnArchive;
    case ARCERR_SCRIPT: return msg::ScriptDamaged;
    case ARCERR_OPEN: return external ? msg::CannotOpenExternalArchive : msg::CannotOpenArchive;
    }
    return msg::ArchiveDamaged;
}

// A directory of that name counts too, and a failed query for whatever reason counts as absent.
bool exists(const BSString& path)
{
    FILESTATUS status{};
    return DosQueryPathInfo(path.c_str(), &status) == NO_ERROR;
}

/// Has the scripts' macro calls go to another REXX object for a scope.
class RexxInUse {
public:
    // The object given must outlive this one. The destructor puts the previous pointer back, also
    // when an exception leaves the scope.
    explicit RexxInUse(FERexx& rexx) : m_previous(std::exchange(G_pRexx, &rexx)) {}
    RexxInUse(const RexxInUse&) = delete;
    ~RexxInUse() { G_pRexx = m_previous; }

private:
    FERexx* m_previous;
};

} // namespace

// For the main archive, makeArchivePath() runs first and sets G_archiveDirectory, which
// prefixArchivePath() then puts before the name. An external archive skips that step, so its name
// is taken relative to the main archive's directory.
FEArchive::FEArchive(PCSZ name, const FEArchive* parent)
    : m_parent(parent), m_fileName(prefixArchivePath(parent ? BSString(name) : makeArchivePath(name)))
{
    // This fills m_script, from which the script's text and line numbers are taken, so it has to
    // come before the parsing.
    open();
    parseRootTag();
    parseHead();
}

// Takes the script and package list from the caller, and m_data is never opened. m_checking is set
// before parseHead() runs, so the parsing can tell that it is only a check.
FEArchive::FEArchive(PCSZ name, const BSString& script, const DVPackList& packages)
    : m_parent(nullptr), m_fileName(prefixArchivePath(makeArchivePath(name))), m_checking(true)
{
    *m_data.getPackList() = packages;
    takeScript(script);
    parseRootTag();
    parseHead();
}

void FEArchive::checkScript(PCSZ name, const BSString& script, const DVPackList& packages)
{
    // Declared before the guard and the archive, so it is destroyed after both: G_pRexx never
    // points to a dead object, and it is set before the constructor parses.
    FERexx lookingUp(FERexx::Calls::LookUp);
    const RexxInUse rexx(lookingUp);
    FEArchive archive(name, script, packages);
    if (!archive.m_hasMessage)
        archive.parsePages();

    // The jobs read each identifier, also those that the script's parser lets pass.
    for (const auto& entry : archive.m_packages) {
        if (const FEArcPackagePck* const package = entry->asPackage()) {
            // The object is dropped at once; it is made for what its constructor throws. The
            // braces matter below: PackageID(requirement) in parentheses would declare a variable
            // instead.
            PackageID{package->id};
            for (const BSString& requirement : package->requirements.strings())
                PackageID{requirement};
        }
    }
}

/// Makes the main archive's directory that of all archives, and returns its name in there.
BSString FEArchive::makeArchivePath(PCSZ name)
{
    std::string path;
    if (os2::fullPath(BSString(name), path) != NO_ERROR)
        throw FEFatalErrorExcpt(msg::CannotOpenArchive, {name});

    // The directory keeps its trailing backslash, so a name can be appended as it is:
    // "C:\PKG\APP.X" is split into "C:\PKG\" and "APP.X".
    G_archiveDirectory = path.substr(0, path.rfind('\\') + 1);
    os2::setEnvironment("DV_ARCHIVE_PATH", G_archiveDirectory);
    return path.substr(G_archiveDirectory.size());
}

BSString FEArchive::prefixArchivePath(const BSString& name)
{
    return G_archiveDirectory + name;
}

void FEArchive::open()
{
    // The parent, as a bool, selects the message for external archives; its file name is the
    // second insert, left empty for the main archive.
    if (!m_data.open(m_fileName.c_str(), ARCMODE_READ))
        throw FEFatalErrorExcpt(messageFor(m_data.lastError, m_parent),
                                {m_fileName, m_parent ? m_parent->m_fileName : BSString()});

    // Checked before the script is even read, so whoever gets an opened archive from here can rely
    // on a base path that stays inside the target.
    const BSString basePath = m_data.getArcHeader()->basePath;
    if (!DVArchive::staysInside(basePath))
        throw FEFatalErrorExcpt(msg::BasePathLeavesTarget, {m_fileName, basePath});

    // The pointer is tested before a string is made of it; refuse() does not return.
    if (!m_data.getScript())
        refuse(msg::NoScript);
    takeScript(m_data.getScript());
}

void FEArchive::takeScript(const BSString& script)
{
    m_script = script;
    // One character for one, so positions in m_script and the line numbers computed from them stay
    // those of the script as written.
    std::ranges::replace(m_script, '\t', ' ');
}

// Shows the message itself and then throws the cancel exception, unlike the errors thrown as
// FEFatalErrorExcpt, which carry their text with them.
void FEArchive::refuse(msg::Id message) const
{
    dvkErrorBox(msg::Error, message, {m_fileName});
    throw BSCancelExcpt();
}

void FEArchive::reportError(std::size_t position, const BSString& text) const
{
    // Position 0 stands for an unknown place, so no line is given.
    if (position == 0)
        throw FEFatalErrorExcpt("Error" + text);

    const auto line = 1 + std::ranges::count(m_script.substr(0, position), '\n');
    throw FEFatalErrorExcpt(
        os2::format("Dorvak encountered an error in the installation profile of \"%s\" (line %td):\n%s",
                    m_fileName.c_str(), line, text.c_str()));
}

/// Opens the archive of "[REQUIRED|]name". Null when it is optional and not there.
FEArchive* FEArchive::externalArchive(const FEScriptTag& tag, const BSString& value)
{
    // "REQUIRED|X" gives the name X and must exist, while plain "X" is optional. A bar without
    // that word, or a blank name, is a syntax error.
    const auto bar = value.find('|');
    const bool required = bar != BSString::npos;
    const BSString name = required ? BSString(trimLeft(value.substr(bar + 1))) : value;
    if (isBlank(name) || (required && ascii::findIgnoringCase(value, "REQUIRED") == BSString::npos))
        tag.reportError("Syntax error in EXTERNAL attribute. ");

    // Null is returned only for an optional archive that is not there. One that exists but cannot
    // be opened or parsed still throws from its constructor.
    const BSString path = prefixArchivePath(name);
    if (!required && !exists(path))
        return nullptr;
    // A loop through another name for the same file is found on its second round.
    for (const FEArchive* reader = this; reader; reader = reader->m_parent)
        if (os2::equalIgnoringCase(reader->m_fileName, path))
            tag.reportError(dvkMessage(msg::ExternalArchiveLoop, {path}));

    // The new archive opens its own external archives while it is constructed, so without the loop
    // test above a cycle would recurse without end. This archive owns it and is its parent, so the
    // returned pointer is valid as long as this object lives.
    FEArchive* const external = m_externalArchives.emplace_back(std::make_unique<FEArchive>(name.c_str(), this)).get();
    // The texts that the user gets to see are ours.
    if (BSString nothing; external->m_codePage != m_codePage)
        guiSwitchCodePage(m_codePage, nothing);
    return external;
}

// Turns each raw requirement into a package identifier: an index is replaced by the id of the
// package that has it, other text is kept. It needs m_packages complete, since a package may
// require one that comes later, and it appends, so a second run would double the entries.
void FEArchive::resolveRequires()
{
    for (const auto& entry : m_packages) {
        FEArcPackagePck* const package = entry->asPackage();
        if (!package)
            continue;
        for (const BSString& value : package->rawRequirements.strings()) {
            const ULONG index = requiredIndex(value);
            const FEArcPackagePck* const required = index ? findPackageByIndex(index) : nullptr;
            if (index && !required)
                throw FEFatalErrorExcpt("Invalid package index specified with REQUIRES attribute: " + value);
            package->requirements.appendString(required ? required->id : value);
        }
    }
}

// Groups are passed over. If two packages had the same index, the first in script order would be
// returned.
FEArcPackagePck* FEArchive::findPackageByIndex(ULONG index) const
{
    for (const auto& entry : m_packages)
        if (auto* package = entry->asPackage(); package && package->index == index)
            return package;
    return nullptr;
}

// The version in `id` does not affect whether a package is found, only the comparison.
// `comparison` is left untouched when nothing is found.
FEArcPackagePck* FEArchive::findPackageByID(const BSString& id, ULONG* comparison) const
{
    const PackageID wanted(id);
    for (const auto& entry : m_packages) {
        FEArcPackagePck* const package = entry->asPackage();
        // A group gets 0, which lacks the IDCOMP_SAMEPACKAGE bit and so never matches.
        const ULONG result = package ? PackageID(package->id).compare(wanted) : 0;
        if (result & IDCOMP_SAMEPACKAGE) {
            if (comparison)
                *comparison = result;
            return package;
        }
    }
    return nullptr;
}
