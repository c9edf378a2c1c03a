#pragma once
/// Reads the help file format that <os2/help.h> describes.

#include <os2/types.h>

#include <QString>

#include <map>
#include <string_view>

namespace os2::pm {

struct HelpPanel {
    QString title;
    /// Nothing that the file says is taken as markup. A link's target is the number of a panel.
    QString html;
};
using HelpPanels = std::map<ULONG, HelpPanel>;

/// Gives no panels for a text that is not a help file.
HelpPanels parseHelpFile(std::string_view utf8);

} // namespace os2::pm
