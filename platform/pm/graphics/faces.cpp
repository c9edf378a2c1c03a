/*
 * Maps the system's type face names to fonts of the host. A name loses its style words first, and
 * the rest is searched for among the families; the resulting face then builds a QFont from the
 * host's family, the style and a size. fontNamed() does all this for a text with the size in
 * front.
 */
#include "platform/pm/graphics/faces.h"

#include "platform/pm/graphics/qt_forms.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace os2::pm {
namespace {

constexpr const char* Sans = "Liberation Sans";
constexpr const char* Serif = "Liberation Serif";
constexpr const char* Mono = "Liberation Mono";

constexpr Family Families[] = {
    {"WarpSans", Sans, QFont::SansSerif},   {"Helv", Sans, QFont::SansSerif},
    {"Helvetica", Sans, QFont::SansSerif},  {"System Proportional", Sans, QFont::SansSerif},
    {"Tms Rmn", Serif, QFont::Serif},       {"Times New Roman", Serif, QFont::Serif},
    {"Courier", Mono, QFont::Monospace},    {"System Monospaced", Mono, QFont::Monospace},
    {"System VIO", Mono, QFont::Monospace},
};

// For each family the order is plain, bold, italic, bold italic. The order is relied on: the first
// face is the dialog font, and FONTMETRICS numbers faces by their place here.
constexpr auto Faces = [] {
    std::array<Face, std::size(Families) * 4> faces{};
    auto next = faces.begin();
    for (const auto& family : Families)
        for (const bool italic : {false, true})
            for (const bool bold : {false, true})
                *next++ = {&family, bold, italic};
    return faces;
}();

/// Cuts a last word off, with the blank or period before it.
bool takeStyle(std::string_view& name, std::string_view word)
{
    if (!name.ends_with(" " + std::string(word)) && !name.ends_with("." + std::string(word)))
        return false;
    name.remove_suffix(word.size() + 1);
    return true;
}

} // namespace

Face Face::named(std::string_view name)
{
    Face face;
    face.bold = takeStyle(name, "Bold");
    face.italic = takeStyle(name, "Italic");
    // Tried again because "Bold" may stand before "Italic": "Helv Bold Italic" only ends in "Bold"
    // once "Italic" is cut off.
    face.bold |= takeStyle(name, "Bold");
    const auto* found = std::ranges::find(Families, name, &Family::name);
    // The first family stands in for an unknown one.
    face.family = found == std::end(Families) ? Families : found;
    return face;
}

std::string Face::name() const
{
    return std::string(family->name) + (bold ? " Bold" : "") + (italic ? " Italic" : "");
}

QFont Face::font(qreal points) const
{
    // Sizes come from documents, and the host cannot draw glyphs of any size.
    constexpr qreal LargestPoints = 1000;
    QFont font(QString::fromLatin1(family->hostName));
    font.setStyleHint(family->kind);
    font.setPointSizeF(std::clamp<qreal>(points, 1, LargestPoints));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

std::span<const Face> allFaces()
{
    return Faces;
}

std::optional<QFont> fontNamed(std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    int points = 0;
    // Reads "10.Helv Bold" as 10 points of bold Helv. A number too large for an int leaves points
    // at 0, so it is refused like a missing one.
    name.remove_prefix(std::from_chars(name.data(), name.data() + name.size(), points).ptr - name.data());
    if (points <= 0 || !name.starts_with('.'))
        return std::nullopt;
    return Face::named(name.substr(1)).font(points);
}

QFont dialogFont()
{
    return Faces.front().font(DialogFontPoints);
}

} // namespace os2::pm
