// The CID response file, which has an unattended run repeat the present selection.

#include "installer/engine/dvk_helpers.h"

#include <os2/datetime.h>
#include <os2/format.h>

namespace {

/// The command processor would take these for a redirection, the next command or the end of the file, and a SET
/// command has no way to quote them. No valid path has them.
constexpr PCSZ Unquotable = ">\r\n\x1A";

std::string setLine(const std::string& variable, BSString value)
{
    // In a command file a doubled percent sign stands for a single one, so C:\50% is written as
    // C:\50%% and read back unchanged.
    value.replaceAll("%", "%%");
    return "SET " + variable + '=' + value + '\n';
}

std::string heading()
{
    DATETIME now{};
    DosGetDateTime(&now);
    return os2::format("REM Dorvak CID file\n"
                       "REM Created %02d/%02d/%04d, %02d:%02d:%02d\n"
                       "\n"
                       "\nREM     If the following is set to NO, Dorvak will not display pages,\n"
                       "REM     but jump to the installation directly.\n"
                       "SET DORVAK_DISPLAYPAGES=YES\n",
                       now.month, now.day, now.year, now.hours, now.minutes, now.seconds);
}

std::string packageLines()
{
    std::string lines = "\nREM     Here come the packages:\n";
    // Packages that are left alone are written too, as IGNORE and with their target, so the file
    // covers every package job. The package's index ends the variable name: index 3 gives
    // DORVAK_SELECTPACKAGE3.
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs)) {
        const std::string index = std::to_string(job->package().index);
        const PCSZ selection = job->isToInstall() ? "INSTALL" : job->isToDeinstall() ? "DEINSTALL" : "IGNORE";
        lines += setLine("DORVAK_SELECTPACKAGE" + index, selection);
        lines += setLine("DORVAK_TARGETPATH" + index, job->getTarget());
    }
    return lines;
}

std::string configurationLines()
{
    const auto allowed = [](ULONG flag) { return G_DvkGlobals.configFlags & flag ? "YES" : "NO"; };
    return "\nREM     Here comes configuration: either YES or NO\n" +
           setLine("DORVAK_UPDATECONFIGSYS", allowed(CONFIG_CONFIGSYS)) +
           setLine("DORVAK_INSTALLWPSCLASSES", allowed(CONFIG_CLASSES)) +
           setLine("DORVAK_CREATEWPSOBJECTS", allowed(CONFIG_OBJECTS));
}

std::string existingFileLines()
{
    const auto word = [](ULONG choice) {
        // Any value other than the first two is written as OVERWRITE.
        return choice == EXISTING_PROMPT ? "PROMPT" : choice == EXISTING_SKIP ? "SKIP" : "OVERWRITE";
    };
    return "\nREM     Set the following to any of PROMPT, SKIP, or OVERWRITE:\n" +
           setLine("DORVAK_IFSAMEDATE", word(G_DvkGlobals.ulIfSameDate)) +
           setLine("DORVAK_IFEXISTINGOLDER", word(G_DvkGlobals.ulIfExistingOlder)) +
           setLine("DORVAK_IFEXISTINGNEWER", word(G_DvkGlobals.ulIfExistingNewer));
}

APIRET writeCIDFile(const BSString& fileName)
{
    // Checked before any text is built or written, so a refused path leaves an existing file
    // untouched. This covers the targets of ignored packages as well, since they are written too.
    // A percent sign is no obstacle, because setLine doubles it.
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
        if (job->getTarget().find_first_of(Unquotable) != BSString::npos)
            return ERROR_INVALID_NAME;

    BSString text = heading() + packageLines() + configurationLines() + existingFileLines();
    // Done once, on the finished text. The functions that build it must therefore end lines with a
    // bare line feed, or the carriage return would be doubled.
    text.replaceAll("\n", "\r\n");
    return os2::replaceFile(fileName, text);
}

} // namespace

bool dvkWriteCIDFile(const BSString& fileName, APIRET* error)
{
    const APIRET rc = writeCIDFile(fileName);
    // The error pointer may be null. Otherwise it is also set on success, to NO_ERROR.
    if (error)
        *error = rc;
    return rc == NO_ERROR;
}
