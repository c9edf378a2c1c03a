#pragma once
/// The system's type faces, and the host's that stand for them.

#include <QFont>

#include <span>
#include <string>
#include <string_view>

namespace os2::pm {

struct Family {
    std::string_view name;
    const char* hostName;
    QFont::StyleHint kind;
};

struct Face {
    const Family* family;
    bool bold = false;
    bool italic = false;

    /// Reads a family's name with "Bold" and "Italic" behind it. An unknown family gives the dialog face's.
    static Face named(std::string_view name);

    std::string name() const;
    QFont font(qreal points) const;

    bool operator==(const Face&) const = default;
};

/// Every family in every style.
std::span<const Face> allFaces();

constexpr int DialogFontPoints = 9;

} // namespace os2::pm
