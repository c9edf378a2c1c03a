#pragma once
/// The main window's resources and dialogs. The notebooks' pages have headers of their own.

#include <os2/types.h>

namespace id {

constexpr ULONG ObjectWindow = 1000;
constexpr ULONG FileContainer = 1005;
constexpr ULONG SplitWindow = 1006;
constexpr ULONG PackagesContainer = 1007;

/// The icon and the menu bar.
constexpr ULONG MainWindow = 1100;
constexpr USHORT FileMenu = 1101;
constexpr USHORT OpenArchive = 1102;
constexpr USHORT SaveArchive = 1103;
constexpr USHORT NewArchive = 1104;
constexpr USHORT Exit = 1105;
constexpr USHORT SaveScript = 1106;
constexpr USHORT OpenScript = 1107;
constexpr USHORT HelpMenu = 1110;
constexpr USHORT ProductInformation = 1111;
constexpr USHORT EditMenu = 1120;
constexpr USHORT AddMenu = 1121;
constexpr USHORT AddPackage = 1122;
constexpr USHORT AddFileMenu = 1123;
constexpr USHORT AddFiles = 1124;
constexpr USHORT AddFilesManually = 1125;
constexpr USHORT RemoveMenu = 1126;
constexpr USHORT RemovePackage = 1127;
constexpr USHORT RemoveFile = 1128;
constexpr USHORT AddScript = 1129;

namespace about {
constexpr ULONG Dialog = 1200;
constexpr ULONG Version = 1202;
constexpr ULONG Build = 1203;
} // namespace about

namespace progress {
constexpr ULONG Dialog = 1300;
constexpr ULONG Status = 1301;
constexpr ULONG File = 1302;
constexpr ULONG Bar = 1303;
constexpr ULONG FilesLeft = 1304;
constexpr ULONG Report = 1305;
constexpr ULONG SaveReport = 1306;
constexpr ULONG Package = 1307;
} // namespace progress

namespace packagesPopup {
constexpr ULONG Menu = 1400;
constexpr USHORT Add = 1401;
constexpr USHORT Remove = 1406;
constexpr USHORT Edit = 1408;
} // namespace packagesPopup

namespace filesPopup {
constexpr ULONG Menu = 1405;
constexpr USHORT AddMenu = 1402;
constexpr USHORT Add = 1403;
constexpr USHORT AddManually = 1404;
constexpr USHORT Remove = 1407;
constexpr USHORT EditPath = 1409;
} // namespace filesPopup

namespace groupsPopup {
constexpr ULONG Menu = 1420;
constexpr USHORT Add = 1421;
constexpr USHORT Remove = 1422;
} // namespace groupsPopup

namespace confirmPath {
constexpr ULONG Dialog = 1610;
constexpr ULONG Path = 1611;
constexpr ULONG Help = 1612;
} // namespace confirmPath

namespace archiveInformation {
constexpr ULONG Dialog = 2000;
constexpr ULONG Application = 2001;
constexpr ULONG Developer = 2002;
constexpr ULONG Address = 2003;
constexpr ULONG Revision = 2004;
} // namespace archiveInformation

} // namespace id
