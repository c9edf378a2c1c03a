#pragma once
/// The texts of the main window, the file dialogs and the notebooks' tabs.

#include <os2/types.h>

struct PageTexts {
    PCSZ status;
    PCSZ tab;
};

struct TEXTTABLE {
    /// Also the class of the main window's client.
    PCSZ mainTitle;
    PCSZ packages;
    PCSZ files;
    PageTexts general, description, keywords, configSys, createObject, registerClass, replaceClass, requirements,
        execute, clearProfile, writeProfile, browser;
    PCSZ fileDialogTitle;
    PageTexts dorvakTag, headTag, groupTag, bodyTag, pageTag;
};

/// Returns 0.
ULONG loadTexts(TEXTTABLE& table);

/// Filled before the first window is created.
extern TEXTTABLE G_Texts;
