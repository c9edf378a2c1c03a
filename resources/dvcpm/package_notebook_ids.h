#pragma once
/// The package notebook and its pages.

#include <os2/types.h>

namespace id {

constexpr ULONG PackageNotebook = 1500;
constexpr ULONG PackageBook = 1501;
constexpr ULONG PackageHelp = 1502;

constexpr ULONG GeneralPage = 1510;
constexpr ULONG GeneralPackage = 1511;
constexpr ULONG GeneralVendor = 1512;
constexpr ULONG GeneralApplication = 1513;
constexpr ULONG GeneralTitle = 1514;
constexpr ULONG GeneralMajor = 1515;
constexpr ULONG GeneralTarget = 1516;
constexpr ULONG GeneralMinor = 1517;
constexpr ULONG GeneralIndex = 1518;
constexpr ULONG GeneralRevision = 1519;

constexpr ULONG DescriptionPage = 1591;
constexpr ULONG DescriptionText = 1592;
constexpr ULONG DescriptionImport = 1593;

constexpr ULONG KeywordsPage = 1550;
constexpr ULONG KeywordBase = 1551;
constexpr ULONG KeywordFixed = 1552;
constexpr ULONG KeywordSelect = 1553;
constexpr ULONG KeywordNoDeselect = 1554;

constexpr ULONG ConfigSysPage = 1530;
constexpr ULONG ConfigSysStatement = 1531;
constexpr ULONG ConfigSysList = 1532;
constexpr ULONG ConfigSysUnique = 1533;
constexpr ULONG ConfigSysAddRight = 1534;
constexpr ULONG ConfigSysAddLeft = 1535;
constexpr ULONG ConfigSysAddTop = 1536;
constexpr ULONG ConfigSysAddAfter = 1537;
constexpr ULONG ConfigSysAddBefore = 1538;
constexpr ULONG ConfigSysRemoveLine = 1539;
constexpr ULONG ConfigSysRemovePart = 1540;
constexpr ULONG ConfigSysAdd = 1541;
constexpr ULONG ConfigSysRemove = 1542;
constexpr ULONG ConfigSysSearch = 1543;
constexpr ULONG ConfigSysClear = 1544;

constexpr ULONG ObjectPage = 1571;
constexpr ULONG ObjectReplace = 1572;
constexpr ULONG ObjectClass = 1573;
constexpr ULONG ObjectTitle = 1574;
constexpr ULONG ObjectLocation = 1575;
constexpr ULONG ObjectSetup = 1576;
constexpr ULONG ObjectAdd = 1577;
constexpr ULONG ObjectRemove = 1578;
constexpr ULONG ObjectList = 1579;
constexpr ULONG ObjectUp = 1760;
constexpr ULONG ObjectDown = 1761;

constexpr ULONG RegisterPage = 1560;
constexpr ULONG RegisterClass = 1561;
constexpr ULONG RegisterList = 1563;
constexpr ULONG RegisterAdd = 1565;
constexpr ULONG RegisterRemove = 1567;
constexpr ULONG RegisterModule = 1569;

constexpr ULONG ReplacePage = 1770;
constexpr ULONG ReplaceOldClass = 1562;
constexpr ULONG ReplaceList = 1564;
constexpr ULONG ReplaceAdd = 1566;
constexpr ULONG ReplaceRemove = 1568;
constexpr ULONG ReplaceNewClass = 1570;

constexpr ULONG RequiresPage = 1595;
constexpr ULONG RequiresVendor = 1596;
constexpr ULONG RequiresApplication = 1597;
constexpr ULONG RequiresPackage = 1598;
constexpr ULONG RequiresMajor = 1599;
constexpr ULONG RequiresList = 1600;
constexpr ULONG RequiresAdd = 1601;
constexpr ULONG RequiresRemove = 1602;
constexpr ULONG RequiresMinor = 1603;

constexpr ULONG ExecutePage = 1580;
constexpr ULONG ExecuteProgram = 1581;
constexpr ULONG ExecuteAdd = 1582;
constexpr ULONG ExecuteRemove = 1583;
constexpr ULONG ExecuteList = 1584;
constexpr ULONG ExecuteConfigSys = 1780;
constexpr ULONG ExecuteRegisterClass = 1781;
constexpr ULONG ExecuteCreateObject = 1782;

constexpr ULONG ClearProfilePage = 1585;
constexpr ULONG ClearProfileName = 1586;
constexpr ULONG ClearProfileAdd = 1587;
constexpr ULONG ClearProfileRemove = 1588;
constexpr ULONG ClearProfileList = 1589;
constexpr ULONG ClearProfileApplication = 1590;
constexpr ULONG ClearProfileKey = 1750;

constexpr ULONG WriteProfilePage = 1751;
constexpr ULONG WriteProfileName = 1752;
constexpr ULONG WriteProfileAdd = 1753;
constexpr ULONG WriteProfileRemove = 1754;
constexpr ULONG WriteProfileList = 1755;
constexpr ULONG WriteProfileApplication = 1756;
constexpr ULONG WriteProfileKey = 1757;
constexpr ULONG WriteProfileValue = 1758;

constexpr ULONG PckScriptPage = 1520;
constexpr ULONG PckScriptText = 1521;

} // namespace id
