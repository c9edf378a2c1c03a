#pragma once

#include "platform/base/host.h"

#include <string>
#include <string_view>
#include <vector>

namespace os2::host {

/// A name of the system directory, such as "\SEM32\X", with a small file behind it. It exists while some process has
/// it open, so it vanishes with its last user even after kill -9. Names match without regard to case.
class NamedObject {
public:
    NamedObject() = default;
    NamedObject(NamedObject&&) = default;
    ~NamedObject();

    /// The name must begin with `prefix` ("\\SEM32\\"), else ERROR_INVALID_NAME. ERROR_ALREADY_EXISTS when it is in
    /// use. The file holds `content`, filled up with zeros to `size`, before anyone else can open it.
    APIRET create(std::string_view prefix, std::string_view name, std::string_view content = {}, std::size_t size = 0);
    /// ERROR_FILE_NOT_FOUND when nobody has it open.
    APIRET open(std::string_view prefix, std::string_view name);

    /// The names with this prefix that exist, in capitals.
    static std::vector<std::string> list(std::string_view prefix);

    /// One opener at a time can own the object; ownership ends with the process at the latest.
    bool tryOwn();
    void disown();
    bool ownedElsewhere() const;

    /// The name in the form in which it is compared.
    static std::string canonical(std::string_view name);

    const std::string& path() const { return m_path; }
    int descriptor() const { return m_file.get(); }
    explicit operator bool() const { return bool(m_file); }

private:
    Descriptor m_file;
    std::string m_path;
};

} // namespace os2::host
