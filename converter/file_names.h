#pragma once

#include <string>
#include <string_view>

/// A path without its drive and directory.
inline std::string getFileName(std::string_view path)
{
    return std::string(path.substr(path.find_last_of("\\/:") + 1));
}

/// The file name without its last extension.
inline std::string getFileStem(std::string_view path)
{
    const std::string name = getFileName(path);
    return name.substr(0, name.rfind('.'));
}
