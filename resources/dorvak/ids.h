#pragma once
/// The numbers that dorvak.rc and the program share. The wizard and the browser have headers of their own.

#include <os2/types.h>

namespace id {

constexpr ULONG HelpTable = 4000;

constexpr ULONG MainMenu = 1000;
constexpr ULONG DorvakMenu = 1001;
constexpr ULONG Confirmations = 1002;
constexpr ULONG DefaultDirectories = 1003;
constexpr ULONG Exit = 1004;
constexpr ULONG HelpMenu = 1100;
constexpr ULONG HelpIndex = 1101;
constexpr ULONG GeneralHelp = 1102;
constexpr ULONG UsingHelp = 1103;
constexpr ULONG ProductInformation = 1104;

// Items that several dialogs have.
constexpr ULONG HelpButton = 3;
constexpr ULONG Text = 201;
constexpr ULONG TargetPath = 231;

constexpr ULONG InstallingDialog = 294;
constexpr ULONG PackageName = 221;
constexpr ULONG PackageCount = 222;
constexpr ULONG FileName = 224;
constexpr ULONG FileCount = 225;
constexpr ULONG FreeSpace = 232;
constexpr ULONG TimeElapsed = 241;
constexpr ULONG TimeToGo = 242;
constexpr ULONG InstallProgress = 250;

constexpr ULONG FileExistsDialog = 400;
constexpr ULONG FileLockedDialog = 401;
constexpr ULONG ConflictText = 402;
constexpr ULONG SkipFile = 403;
constexpr ULONG OverwriteFile = 404;
constexpr ULONG RetryFile = 405;
constexpr ULONG UnlockFile = 406;
constexpr ULONG DeferFile = 407;
constexpr ULONG ExistingDate = 408;
constexpr ULONG ExistingTime = 409;
constexpr ULONG ExistingSize = 410;
constexpr ULONG ArchiveDate = 411;
constexpr ULONG ArchiveTime = 412;
constexpr ULONG ArchiveSize = 413;
constexpr ULONG NewerWarning = 414;

constexpr ULONG ConfirmationsDialog = 450;
constexpr ULONG OlderPrompt = 451;
constexpr ULONG OlderOverwrite = 452;
constexpr ULONG OlderSkip = 453;
constexpr ULONG SamePrompt = 454;
constexpr ULONG SameOverwrite = 455;
constexpr ULONG SameSkip = 456;
constexpr ULONG NewerPrompt = 457;
constexpr ULONG NewerOverwrite = 458;
constexpr ULONG NewerSkip = 459;
constexpr ULONG ConfirmationsNote = 460;

constexpr ULONG DefaultDirsDialog = 470;
constexpr ULONG AppsDirectory = 471;
constexpr ULONG ToolsDirectory = 472;

constexpr ULONG TextDialog = 500;
constexpr ULONG PleaseWaitDialog = 600;

constexpr ULONG StatusDialog = 650;
constexpr ULONG StepCollecting = 651;
constexpr ULONG StepRemoving = 652;
constexpr ULONG StepUnpacking = 653;
constexpr ULONG StepConfigSys = 654;
constexpr ULONG StepClasses = 655;
constexpr ULONG StepObjects = 656;
constexpr ULONG StepMarker = 657;

constexpr ULONG VariableDialog = 970;
constexpr ULONG VariableDescription = 971;
constexpr ULONG VariableName = 972;
constexpr ULONG VariableValue = 973;

} // namespace id

namespace icon {

constexpr ULONG Program = 1;
constexpr ULONG Install = 101;
constexpr ULONG Ignore = 102;
constexpr ULONG Mixed = 103;
constexpr ULONG Deinstall = 104;
constexpr ULONG Package = 151;
constexpr ULONG PackageFailed = 152;
/// The same or an older version is installed; in the browser, a run had no errors.
constexpr ULONG PackageGood = 153;
constexpr ULONG PackageNewer = 154;
constexpr ULONG Application = 155;

} // namespace icon

/// The panels of dorvak.hlp.
namespace panel {

constexpr ULONG UsingHelp = 0;
constexpr ULONG TextPage = 2;
constexpr ULONG ContainerPage = 3;
constexpr ULONG ConfigurePage = 4;
constexpr ULONG Browser = 5;
constexpr ULONG Deinstall = 6;
constexpr ULONG Confirmations = 7;
constexpr ULONG DefaultDirectories = 8;
constexpr ULONG Variable = 9;
constexpr ULONG Installing = 10;
constexpr ULONG FileExists = 11;
constexpr ULONG FileLocked = 12;
constexpr ULONG DatabaseStatus = 13;

} // namespace panel

/// The string table.
namespace str {

constexpr ULONG FileError = 3000;
constexpr ULONG FileNewer = 3001;
constexpr ULONG FileOlder = 3002;
constexpr ULONG FileNotDeleted = 3003;
constexpr ULONG DirectoryNotRemoved = 3004;
constexpr ULONG PackageRemoved = 3005;
constexpr ULONG ClassDeregistered = 3006;
constexpr ULONG ClassNotDeregistered = 3007;
constexpr ULONG ClassUnreplaced = 3008;
constexpr ULONG ClassNotUnreplaced = 3009;
constexpr ULONG ObjectDestroyed = 3010;
constexpr ULONG ObjectNotDestroyed = 3011;
constexpr ULONG ConfigSysUndone = 3012;
constexpr ULONG ConfigSysNotUndone = 3013;
constexpr ULONG ProfileCleared = 3014;
constexpr ULONG ProfileNotCleared = 3015;

constexpr ULONG ExistingIsNewer = 3025;
constexpr ULONG UpdatingConfigSys = 3026;
constexpr ULONG RegisteringClasses = 3027;
constexpr ULONG CreatingObjects = 3028;
constexpr ULONG DriveFree = 3029;
constexpr ULONG Elapsed = 3030;
constexpr ULONG ToGo = 3031;
constexpr ULONG PackageOutOf = 3032;
constexpr ULONG FileOutOf = 3033;

constexpr ULONG Drive = 3034;
constexpr ULONG FreeKB = 3035;
constexpr ULONG RequiredKB = 3036;
constexpr ULONG Database = 3037;
constexpr ULONG DeinstallingArchive = 3038;
constexpr ULONG DeinstallingPackage = 3039;
constexpr ULONG VerifyingPackage = 3041;
constexpr ULONG Filename = 3043;
constexpr ULONG Size = 3044;
constexpr ULONG CreationDate = 3045;
constexpr ULONG LastWriteDate = 3046;
constexpr ULONG Application = 3047;
constexpr ULONG PackageName = 3048;
constexpr ULONG Version = 3049;
constexpr ULONG Vendor = 3050;
constexpr ULONG TargetPath = 3051;
constexpr ULONG Files = 3052;
constexpr ULONG InstallDate = 3053;
constexpr ULONG InstallTime = 3054;
constexpr ULONG Verifying = 3055;
constexpr ULONG Deleting = 3056;
constexpr ULONG Done = 3057;
constexpr ULONG Next = 3058;

constexpr ULONG First = FileError;
constexpr ULONG Last = Next;

} // namespace str
