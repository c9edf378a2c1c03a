#pragma once
/// The compiler's files. A name that begins with a slash is the host's, so that the build needs no system directory;
/// any other is a drive path.

#include "platform/base/host.h"
#include "platform/base/resource_format.h"

#include <memory>
#include <stdexcept>

namespace rc {

/// Ends the run. Its text begins with the file, and the line if there is one.
struct Error : std::runtime_error {
    using runtime_error::runtime_error;
};

using File = std::shared_ptr<const os2::host::MappedFile>;

/// The name as a message shows it.
std::string displayName(const std::string& name);
/// The error for a call on this file that failed.
Error fileError(const std::string& name, APIRET code);
std::string hostPathOf(const std::string& name);
File openFile(const std::string& name);

/// Finds the files that a script names, and remembers them.
class SearchPath {
public:
    explicit SearchPath(std::vector<std::string> directories = {}) : m_directories(std::move(directories)) {}

    /// Looks beside the file that names it, then in the directories.
    std::optional<std::string> find(const std::string& name, const std::string& namedIn);
    const std::vector<std::string>& found() const { return m_found; }

private:
    std::vector<std::string> m_directories;
    std::vector<std::string> m_found;
};

/// New content for a file, which takes its place and its permissions with commit().
class Output {
public:
    explicit Output(std::string name);
    Output(const Output&) = delete;
    ~Output();

    /// `source`, if any, is the file that holds the bytes.
    void write(std::string_view bytes, const File& source = {});
    void commit();

private:
    void check(bool succeeded) const;

    std::string m_name;
    std::string m_target;
    std::string m_temporary;
    os2::host::Descriptor m_file;
};

} // namespace rc
