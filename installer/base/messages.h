#pragma once
/// The installer's texts, which live in dorvak.tmf beside the program (resources/dorvak/dorvak.tmf).

#include "installer/base/bs_string.h"

#include <vector>

namespace msg {

/// The comments list what fills %1, %2 and so on.
enum Id : ULONG {
    Dorvak = 100,
    ProductInfo = 101, ///< version, build date, compiler, code page
    Error = 102,
    NoScript = 103,       ///< archive
    NoHead = 104,         ///< archive
    NoBody = 105,         ///< archive
    ArchiveDamaged = 106, ///< archive
    Problem = 107,
    Warning = 108,
    ConfirmAbort = 109,
    NotEnoughSpace = 110,
    ExplainRetryCancel = 111,
    ExplainAbortRetryIgnore = 112,
    ExplainCancel = 113,
    InvalidPathsTitle = 114,
    InvalidPaths = 115, ///< list
    CreateDirectoriesTitle = 116,
    CreateDirectories = 117,     ///< list
    CannotWriteFile = 118,       ///< system text, file
    CannotUnpackFile = 119,      ///< description, code, file
    ConfirmRemoveEntry = 122,    ///< package
    ConfigSysChangeFailed = 124, ///< change
    ConfirmOverwrite = 125,      ///< file
    NothingSelected = 126,
    ScriptMessageTitle = 128,
    CannotCreateDirectory = 134, ///< directory, system text
    NoClassList = 135,
    ClassAlreadyRegistered = 136, ///< class, module
    ClassNotRegistered = 137,     ///< class, system text
    ClassRegistrationTitle = 138,
    ClassReplacementTitle = 139,
    ClassNotReplaced = 140, ///< old class, new class
    ObjectNotCreated = 141, ///< title, class, location, setup
    ReplacementFailed = 142,
    Installed = 143,
    ObjectsCreated = 144,
    ConfigSysChanged = 145, ///< backup
    ClassesChanged = 146,
    ConfigSysAndClassesChanged = 147,
    FirstStart = 148, ///< version
    FirstStartTitle = 149,
    ProductInfoTitle = 150,
    InstalledElsewhere = 151, ///< directory
    SetUp = 152,
    AlreadyRunning = 155,
    EmptyDatabase = 156,      ///< as ProductInfo
    CannotOpenDatabase = 157, ///< file, system text
    IdLacksVersion = 158,
    IdEndsAfterPackage = 160,
    IdEndsAfterApplication = 161,
    IdEndsAfterVendor = 162,
    IdMissing = 163,
    EntryLacksFiles = 164,
    Trap = 165,
    CannotConstruct = 166,     ///< class, source file, line, reason
    BadEnvironmentValue = 167, ///< variable, value
    ArchiveTooNew = 168,       ///< archive
    PackageLacksArchive = 169,
    NoRootTag = 170,    ///< archive
    ScriptTooNew = 171, ///< version
    ConfirmExit = 172,
    ConfirmInstall = 173,             ///< count
    ConfirmDeinstall = 174,           ///< count
    ConfirmInstallAndDeinstall = 175, ///< install count, de-install count
    ProgramNotStarted = 177,          ///< program, system text
    ProfileNotWritten = 178,          ///< entry
    BadConfigurationRecord = 179,
    ProcessRunning = 180,            ///< name, process id
    ScriptDamaged = 181,             ///< archive
    CannotOpenArchive = 182,         ///< archive
    NotAnArchive = 183,              ///< file
    CannotOpenExternalArchive = 184, ///< archive, the archive that names it
    InvalidVariableValue = 185,      ///< value
    UnknownCodePage = 186,           ///< code page
    NewerVersionInstalled = 187,
    ReportNotSaved = 188,          ///< system text
    MacroPackageMissing = 189,     ///< package
    RequiredPackagesMissing = 190, ///< list
    ConfirmUnlock = 191,           ///< file
    RestartDesktopTitle = 192,
    RestartDesktop = 193,
    RequiredByOthers = 194, ///< list
    NoHelp = 195,
    CannotListProcesses = 196,         ///< name
    BasePathLeavesTarget = 200,        ///< archive, path
    ExternalArchiveLoop = 201,         ///< archive
    EndlessRexxCall = 202,             ///< call
    ProgramDirectoryNotWritable = 203, ///< directory, system text
    MacroContainsItself = 220,         ///< name
    MacrosTooLong = 221,               ///< text
    CannotReadConfigSys = 222,         ///< system text
    CannotWriteConfigSys = 223,        ///< system text
    PackageNotRecorded = 224,          ///< package, database, system text
    EntryNotUpdated = 225,             ///< package, database, system text
    CannotRemoveDirectory = 226,       ///< directory, system text
    CannotDeleteProfile = 227,         ///< file, system text
    DatabaseRunTrapped = 228,
    DatabaseNotWritable = 229, ///< database, system text
    EmptyStatement = 230,      ///< package, statement
    ChangesNotTakenBack = 231, ///< package, database, system text, the changes that stay
    PackageNotUnpacked = 240,  ///< package, cause
    CannotReadArchive = 241,   ///< cause
    InstallThreadNotStarted = 242,
    InstalledWithErrors = 243,
    ConfigSysChangedByProgram = 244,
    DesktopNotRestarted = 245,
    NoDisplay = 246,
    Deinstalled = 247,
    DeinstalledWithErrors = 248,
    UnsafeFileName = 249,    ///< the name as stored
    CIDFileNotWritten = 260, ///< file, system text
    DatabaseBusy = 270,
    DatabaseThreadNotStarted = 271,
};

using Parameters = std::vector<BSString>;

} // namespace msg

/// The path of dorvak.tmf; set once at start-up.
inline BSString G_messageFile;

/// Looks a message up. When that fails, the target gets a text that says so.
APIRET dvkGetMessage(BSString& target, msg::Id message, const msg::Parameters& parameters = {});
BSString dvkMessage(msg::Id message, const msg::Parameters& parameters = {});

/// The system's text for a return code.
BSString dvkSystemText(APIRET error);
