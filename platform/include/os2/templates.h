#pragma once
/// The resources from which Presentation Manager makes dialogs, menus, icons and help; see docs/resources.md.

#include <os2/types.h>

#include <optional>
#include <string>
#include <vector>

namespace os2 {

struct PresParamTemplate {
    ULONG id;
    /// A text with its NUL, or the four bytes of a number.
    std::string value;
};

/// What a dialog and its controls have in common. Places are in dialog units, from the bottom left corner.
struct WindowTemplate {
    std::string text;
    USHORT id = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    ULONG style = 0;
    std::vector<PresParamTemplate> presParams;
};

struct ControlTemplate : WindowTemplate {
    /// As WinCreateWindow takes it.
    std::string className;
};

/// Its size is that of the area inside the frame, from whose corner the controls are placed.
struct DialogTemplate : WindowTemplate {
    /// FCF_*
    ULONG frameFlags = 0;
    /// In the order of the Tab key.
    std::vector<ControlTemplate> controls;
};

struct MenuItemTemplate {
    enum class Kind : BYTE { Command, Submenu, Separator };

    Kind kind = Kind::Command;
    USHORT id = 0;
    std::string text;
    /// Those MIS_* that the kind does not imply.
    USHORT style = 0;
    /// MIA_*
    USHORT attributes = 0;
    std::vector<MenuItemTemplate> items;
};
using MenuTemplate = std::vector<MenuItemTemplate>;

struct IconTemplate {
    /// The same picture in one or more sizes, each the text of an XPM file.
    std::vector<std::string> images;
};

/// The help panel of a frame or dialog, and of everything in it.
struct HelpItem {
    USHORT window = 0;
    USHORT panel = 0;
};
using HelpTable = std::vector<HelpItem>;

/// Each gives nothing when the resource is missing or damaged.
std::optional<DialogTemplate> loadDialogTemplate(HMODULE module, ULONG id);
std::optional<MenuTemplate> loadMenuTemplate(HMODULE module, ULONG id);
std::optional<IconTemplate> loadIconTemplate(HMODULE module, ULONG id);
std::optional<HelpTable> loadHelpTable(HMODULE module, ULONG id);

} // namespace os2
