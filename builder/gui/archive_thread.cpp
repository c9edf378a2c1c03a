/*
 * Checks the chosen packages for what would spoil the archive and, if nothing does, writes it,
 * posting progress and failures to a dialog. archiveThread() collects the obstacles before it
 * opens anything, so one run reports them together. writeArchive() queues the files, sets the
 * script and then lets close() decide whether the run succeeded. The callback finds the dialog
 * through G_hwndProgress, which a second run at the same time would overwrite.
 */
#include "builder/gui/archive_thread.h"

#include "builder/gui/settings.h"
#include "builder/script/unwritable.h"
#include "rtl/archive/archive.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/format.h>

#include <algorithm>
#include <set>

namespace {

/// The archive's callback has no user value.
HWND G_hwndProgress = NULLHANDLE;

// The text travels as a heap copy, because the dialog reads it after the caller's string may be
// gone. A successful post hands the block over; after a failed one it is still owned here and is
// freed.
void postText(HWND dialog, ULONG message, MPARAM mp1, std::string_view text)
{
    const PSZ copy = heap::copy(text);
    if (!WinPostMsg(dialog, message, mp1, MPFROMP(copy)))
        std::free(copy);
}

/// The installer unpacks both into one file.
std::optional<std::string> findTwoOfOneName(const PACKAGERECORD& package)
{
    // Starts empty for each package, so names are compared within one package, and the first
    // repeated name ends the search.
    std::set<std::string> names;
    for (const FILERECORD& file : package.files) {
        const std::string name = file.installPath + file.name;
        // Names count as equal regardless of case and of the kind of slash: docs/a.txt and
        // DOCS\A.TXT both become DOCS\A.TXT, unless extractedName() alters them further. A name
        // that it refuses is compared as it stands.
        std::string key = ascii::upper(DVArchive::extractedName(name).value_or(name));
        std::ranges::replace(key, '/', '\\');
        if (!names.insert(key).second)
            return os2::format("Package %d has two files named %s.", package.index, name.c_str());
    }
    return std::nullopt;
}

/// What would give an archive that the installer rejects or misreads.
std::vector<std::string> findObstacles(const ARCTHREADDATA& data)
{
    std::vector<std::string> obstacles;
    for (const PACKAGERECORD* package : data.packages) {
        if (package->files.empty())
            obstacles.push_back(os2::format("Package %d has no files.", package->index));
        if (auto twice = findTwoOfOneName(*package))
            obstacles.push_back(std::move(*twice));
    }
    std::ranges::move(findMissingParts(*data.document), std::back_inserter(obstacles));
    for (const auto& [place, value, obstacle] : findUnwritableValues(*data.document))
        obstacles.push_back(
            os2::format("The %s holds %s, which a script cannot carry: %s", place.c_str(), obstacle, value.c_str()));
    return obstacles;
}

DVArcHeader archiveHeader()
{
    DVArcHeader header{.appName = "DvcPM", .internetAddress = "N/A", .appRevision = 1};
    setField(header.developerName, settings::developerName());
    return header;
}

void queuePackage(DVArchive& archive, const PACKAGERECORD& package)
{
    const auto number = static_cast<short>(package.index);
    archive.setPackage(number, archivePackageName(package.index).c_str());
    // Directory and name are joined without a separator, so both directories must be empty or end
    // in one.
    for (const FILERECORD& file : package.files)
        archive.add((file.sourceDirectory + file.name).c_str(), (file.installPath + file.name).c_str(), number);
}

bool writeArchive(DVArchive& archive, const ARCTHREADDATA& data)
{
    // On false, here or from close(), archiveThread() asks the same archive object for the reason.
    if (!archive.open(data.archiveName.c_str(), ARCMODE_WRITE))
        return false;
    archive.setArcHeader(archiveHeader());
    for (const PACKAGERECORD* package : data.packages)
        queuePackage(archive, *package);

    const std::string script = data.document->write(true);
    WinPostMsg(data.progressDialog, PDM_SCRIPT, script.size());
    archive.setScript(script.c_str());

    archive.setCallbackFunc(archiveProgressCallback);
    WinPostMsg(data.progressDialog, PDM_COMPRESSING);
    return archive.close();
}

} // namespace

std::string archivePackageName(USHORT index)
{
    // Pads to three digits: 7 gives Pck007, while 1234 keeps its four digits.
    return os2::format("Pck%03d", index);
}

void archiveThread(const ARCTHREADDATA& data)
{
    G_hwndProgress = data.progressDialog;
    std::vector<std::string> failures = findObstacles(data);
    // The archive object lives until the end of this if statement, so lastFailure() can still be
    // asked after writeArchive() has returned.
    if (DVArchive archive; failures.empty() && !writeArchive(archive, data))
        failures.push_back(archive.lastFailure());
    for (const std::string& failure : failures)
        reportFailure(data.progressDialog, failure);
    WinPostMsg(data.progressDialog, PDM_READY);
}

int archiveProgressCallback(short action, short value, DVFileHeader* header)
{
    // Actions other than these two post nothing, and the header is not read for them.
    if (action == ARCCB_PROGRESS)
        postText(G_hwndProgress, PDM_PROGRESS, MPFROM2SHORT(value, header->package), header->name);
    else if (action == ARCCB_FILEADDED)
        postText(G_hwndProgress, PDM_FILEDONE, MPFROMLONG(value), header->name);
    return 1;
}

void reportFailure(HWND progressDialog, std::string_view reason)
{
    postText(progressDialog, PDM_FAILED, 0, reason);
}
