#pragma once
/// The numbers that wizard.rc and the wizard share.

#include "resources/dorvak/ids.h"

namespace id {

constexpr ULONG WizardDialog = 200;
constexpr ULONG BackButton = 97;
constexpr ULONG NextButton = 98;
constexpr ULONG CancelButton = 99;

constexpr ULONG TextPage = 290;

constexpr ULONG ReadmePage = 291;
constexpr ULONG Readme = 203;
constexpr ULONG ReadmeFrame = 204;

constexpr ULONG ContainerPage = 292;
constexpr ULONG PackageTree = 202;
constexpr ULONG InstallPathLabel = 205;
constexpr ULONG InstallPath = 206;
constexpr ULONG InstalledVersionLabel = 270;
constexpr ULONG InstalledVersion = 271;
constexpr ULONG PackageTooltip = 19999;

constexpr ULONG ConfigurePage = 293;
constexpr ULONG UpdateConfigSys = 210;
constexpr ULONG InstallClasses = 211;
constexpr ULONG CreateObjects = 212;
constexpr ULONG CreateCIDFile = 213;

constexpr ULONG DriveDialog = 300;
constexpr ULONG DriveList = 301;

constexpr ULONG SelectionsMenu = 1151;
constexpr ULONG SelectDefault = 1152;
constexpr ULONG SelectRepair = 1153;
constexpr ULONG SelectUpdate = 1154;
constexpr ULONG SelectAll = 1155;
constexpr ULONG SelectDeinstall = 1156;

} // namespace id
