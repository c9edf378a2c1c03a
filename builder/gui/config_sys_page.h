#pragma once
/// The modifier buttons of the CONFIGSYS page, as a field of its form.

#include "builder/gui/element_page.h"

void showModifiers(HWND page, const SCConfigSysAttr* element);
void storeModifiers(HWND page, SCConfigSysAttr& element);
