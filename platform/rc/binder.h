#pragma once
/// Sets of resources, and their way into and out of files.

#include "platform/rc/files.h"

#include <map>

namespace rc {

struct Resource {
    /// What the compiler has made, or else a part of a file.
    std::string made;
    File file;
    std::string_view part;

    std::string_view bytes() const { return file ? part : made; }
};

/// By type and id.
using Resources = std::map<std::pair<ULONG, ULONG>, Resource>;

/// Reads a file that saveResources() wrote.
Resources loadResources(const std::string& name);
void saveResources(const Resources& resources, const std::string& name);

/// Replaces the resources of a program or module in one step.
void bindResources(const Resources& resources, const std::string& program);

} // namespace rc
