#pragma once

#include <os2/errors.h>

#include <string>
#include <string_view>
#include <vector>

namespace os2::host {

/// A full path, taken apart.
struct DrivePath {
    char drive = 'C';
    std::vector<std::string> components;

    /// "C:\A\B"
    std::string text() const;
};

/// Whether a text can be one component of a path.
bool isValidName(std::string_view name);

/// Completes a path from the current directories and checks its names.
APIRET parsePath(std::string_view text, DrivePath& path);

/// A host name in the system code page, with '?' for what a drive path cannot express.
std::string driveName(std::string_view hostName);

/// Whether the path is the current directory of its drive.
bool isCurrentDirectory(const DrivePath& path);

} // namespace os2::host
