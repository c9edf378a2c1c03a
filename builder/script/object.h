#pragma once
/// What the classes of the script model have in common.
///
/// `write(withName)` gives an object as script text or, without the name, its bare value; an object that has nothing
/// to say gives an empty text. `parse(text)` looks for the object in the text and returns the position behind what it
/// read, or null. An attribute is found only behind a blank, so a script's TABs must be turned into blanks first.
///
/// A tag's `layout(withName)` is its `write(withName)` together with the places of the texts that the author typed in
/// it, so that the tags around it indent their own lines and leave those texts as they are.

#include "builder/script/layout.h"

#include <os2/types.h>

#include <string>
#include <string_view>

class SCObject {
public:
    explicit SCObject(USHORT id = 0) : m_id(id) {}

    /// The object's number within its list.
    USHORT getId() const { return m_id; }
    void setId(USHORT id) { m_id = id; }

private:
    USHORT m_id;
};

/// A text of at most `Limit` characters. Assigning a longer one changes nothing.
template <std::size_t Limit>
class SCField {
public:
    void operator=(std::string_view text)
    {
        if (text.size() <= Limit)
            m_text = text;
    }
    const std::string& operator*() const { return m_text; }

private:
    std::string m_text;
};

/// The most characters that each kind of field holds.
namespace limit {
constexpr USHORT Vendor = 63;
constexpr USHORT Application = 63;
constexpr USHORT Package = 31;
constexpr USHORT Title = 127;
constexpr USHORT Statement = 127;
constexpr USHORT Text = 255;
constexpr USHORT Path = CCHMAXPATH - 1;
constexpr std::size_t None = std::string::npos;
} // namespace limit
