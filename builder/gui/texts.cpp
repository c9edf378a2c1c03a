/*
 * Fills the table of window texts with string literals, which last as long as the program, so the
 * pointers stay valid in copies of the table too.
 */
#include "builder/gui/texts.h"

TEXTTABLE G_Texts;

ULONG loadTexts(TEXTTABLE& table)
{
    // Designated initializers must follow the order in which TEXTTABLE declares its members, and a
    // member left out would become null. A tilde marks the letter behind it as the tab's mnemonic.
    table = {
        .mainTitle = "Dorvak Archive Creator",
        .packages = "Packages",
        .files = "Files",
        .general = {"General package info (1/3)", "~General"},
        .description = {"General description (2/3)", "~Description"},
        .keywords = {"General keywords (3/3)", "~Keywords"},
        .configSys = {"Config.sys options", "~Config.sys"},
        .createObject = {"Object managing", "~Object"},
        .registerClass = {"Register WPS class (1/2)", "~WPS class"},
        .replaceClass = {"Replace WPS class (2/2)", "WPS class"},
        .requirements = {"Required packages", "~Requires"},
        .execute = {"Execute program", "~Execute"},
        .clearProfile = {"Clear profile (1/2)", "~Profile"},
        .writeProfile = {"Write profile (2/2)", "Profile"},
        .browser = {"Browser", "Browser"},
        .fileDialogTitle = "Open file",
        .dorvakTag = {"DORVAK tag", "DORVAK"},
        .headTag = {"HEAD tag", "HEAD"},
        .groupTag = {"GROUP tag", "GROUP"},
        .bodyTag = {"BODY tag", "BODY"},
        .pageTag = {"PAGE tag", "PAGE"},
    };
    return 0;
}
