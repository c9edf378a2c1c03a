#pragma once
/// The script notebook, its pages, and the dialogs for the four types of installer page.

#include <os2/types.h>

namespace id {

constexpr ULONG ScriptNotebook = 1620;
constexpr ULONG ScriptBook = 1621;
/// Also in the page dialogs.
constexpr ULONG ScriptHelp = 1622;

constexpr ULONG DorvakTagPage = 1630;
constexpr ULONG DorvakMajor = 1631;
constexpr ULONG DorvakOs2x = 1632;
constexpr ULONG DorvakMinor = 1633;
constexpr ULONG DorvakOs3x = 1634;
constexpr ULONG DorvakOs4x = 1635;
constexpr ULONG DorvakCodepage = 1636;

constexpr ULONG HeadTagPage = 1640;
constexpr ULONG BodyTagPage = 1660;

constexpr ULONG GroupTagPage = 1650;
constexpr ULONG GroupContainer = 1651;
constexpr ULONG GroupAdd = 1652;
constexpr ULONG GroupRemove = 1653;
constexpr ULONG GroupUp = 1654;
constexpr ULONG GroupDown = 1655;

constexpr ULONG PageTagPage = 1670;
constexpr ULONG PagesContainer = 1671;
constexpr ULONG PagesAdd = 1672;
constexpr ULONG PagesRemove = 1673;

constexpr ULONG PagesMenu = 1410;
constexpr ULONG AddTextPage = 1411;
constexpr ULONG AddReadmePage = 1412;
constexpr ULONG AddContainerPage = 1413;
constexpr ULONG AddConfigurePage = 1414;
constexpr ULONG EditPage = 1415;

constexpr ULONG ScriptPage = 1720;
constexpr ULONG ScriptText = 1721;

constexpr ULONG TextDialog = 1680;
constexpr ULONG TextIndex = 1681;
constexpr ULONG TextText = 1682;
constexpr ULONG TextNextIndex = 1683;
constexpr ULONG TextNextText = 1684;
constexpr ULONG TextImport = 1685;

constexpr ULONG ReadmeDialog = 1690;
constexpr ULONG ReadmeIndex = 1691;
constexpr ULONG ReadmeIntroduction = 1692;
constexpr ULONG ReadmeText = 1693;
constexpr ULONG ReadmeNextIndex = 1694;
constexpr ULONG ReadmeNextText = 1695;
constexpr ULONG ReadmeImport = 1696;
constexpr ULONG ReadmePlain = 1697;
constexpr ULONG ReadmeFlow = 1698;
constexpr ULONG ReadmeHtml = 1699;

constexpr ULONG ContainerDialog = 1700;
constexpr ULONG ContainerIndex = 1701;
constexpr ULONG ContainerText = 1702;
constexpr ULONG ContainerNextIndex = 1703;
constexpr ULONG ContainerNextText = 1704;

constexpr ULONG ConfigureDialog = 1710;
constexpr ULONG ConfigureIndex = 1711;
constexpr ULONG ConfigureText = 1712;
constexpr ULONG ConfigureNextIndex = 1713;
constexpr ULONG ConfigureNextText = 1714;

} // namespace id
