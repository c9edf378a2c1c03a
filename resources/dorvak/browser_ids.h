#pragma once
/// The numbers that browser.rc and the database browser share.

#include "resources/dorvak/ids.h"

namespace id {

// dorvak.ini stores the ids of the chosen views.
constexpr ULONG ViewMenu = 1170;
constexpr ULONG ViewFiles = 1171;
constexpr ULONG ViewConfiguration = 1172;
constexpr ULONG ViewTree = 1243;
constexpr ULONG ViewDetails = 1244;

constexpr ULONG ApplicationMenu = 1200;
constexpr ULONG DeinstallApplication = 1201;
constexpr ULONG VerifyApplication = 1202;
constexpr ULONG PackageMenu = 1220;
constexpr ULONG DeinstallPackage = 1221;
constexpr ULONG VerifyPackage = 1222;
constexpr ULONG RemoveEntry = 1224;
constexpr ULONG PackagesBackgroundMenu = 1240;
constexpr ULONG FilesBackgroundMenu = 1241;

constexpr ULONG BrowserSplit = 1000;
/// Each of the two panes has one.
constexpr ULONG PaneContainer = 202;

constexpr ULONG PackagesPane = 700;
constexpr ULONG ShownAuthor = 701;
constexpr ULONG ShownAuthorLabel = 702;
constexpr ULONG ShownVersion = 703;
constexpr ULONG ShownVersionLabel = 704;
constexpr ULONG ShownDate = 705;
constexpr ULONG ShownDateLabel = 706;
constexpr ULONG ShownTarget = 707;
constexpr ULONG ShownTargetLabel = 708;
constexpr ULONG ShownFileCount = 709;
constexpr ULONG ShownFileCountLabel = 710;

constexpr ULONG FilesPane = 800;
constexpr ULONG FilesTargetLabel = 230;

constexpr ULONG DeinstallDialog = 850;
constexpr ULONG DeinstallPackageList = 851;
constexpr ULONG DeleteFiles = 852;
constexpr ULONG DeinstallFileList = 853;
constexpr ULONG UndoConfiguration = 854;
constexpr ULONG DeinstallItemList = 855;

constexpr ULONG DatabaseStatusDialog = 900;
constexpr ULONG CurrentApplication = 901;
constexpr ULONG CurrentPackage = 902;
constexpr ULONG CurrentFile = 903;
constexpr ULONG DatabaseProgress = 906;
constexpr ULONG Report = 907;
constexpr ULONG SaveReport = 920;

} // namespace id
