/*
 * Converts window, menu, icon and help templates to bytes and back, and loads them from a module's
 * resources. The fields overloads drive both directions: Encoder and Decoder call fields for a
 * structure, which calls them back with its members, down to numbers, texts and lists. Changing
 * the order of members in a fields list therefore changes the stored format for both sides at
 * once.
 */
#include "platform/base/resource_format.h"

#include <os2/bytes.h>
#include <os2/resources.h>

namespace os2::host {
namespace {

// Each record lists its stored fields once, for the Encoder and the Decoder alike.

void fields(auto& code, PresParamTemplate& param)
{
    code(param.id, param.value);
}

void fields(auto& code, WindowTemplate& window)
{
    code(window.text, window.id, window.x, window.y, window.cx, window.cy, window.style, window.presParams);
}

// The cast selects the WindowTemplate overload, so the common part is stored first.
void fields(auto& code, ControlTemplate& control)
{
    code(static_cast<WindowTemplate&>(control), control.className);
}

void fields(auto& code, DialogTemplate& dialog)
{
    code(static_cast<WindowTemplate&>(dialog), dialog.frameFlags, dialog.controls);
}

void fields(auto& code, MenuItemTemplate& item)
{
    code(item.kind, item.id, item.text, item.style, item.attributes, item.items);
}

void fields(auto& code, IconTemplate& icon)
{
    code(icon.images);
}

void fields(auto& code, HelpItem& item)
{
    code(item.window, item.panel);
}

/// Numbers are stored as they are; texts and lists follow their length.
class Encoder {
public:
    // The comma fold runs from left to right, which fixes the stored order.
    void operator()(auto&... values) { (put(values), ...); }

    std::string bytes;

private:
    template <class T>
    void put(T& value)
    {
        if constexpr (std::is_scalar_v<T>)
            bytes += bytesOf(value);
        else
            fields(*this, value);
    }

    // "abc" becomes a ULONG of 3 and three bytes, with no terminator.
    void put(std::string& text) { bytes += bytesOf(ULONG(text.size())) + text; }

    template <class T>
    void put(std::vector<T>& list)
    {
        bytes += bytesOf(ULONG(list.size()));
        for (auto& element : list)
            put(element);
    }
};

class Decoder {
public:
    explicit Decoder(std::string_view bytes) : m_reader(bytes) {}

    void operator()(auto&... values) { (get(values), ...); }
    // Bytes left over count as failure, just like too few.
    bool complete() const { return m_reader.ok() && m_reader.remaining() == 0 && !m_tooDeep; }

private:
    template <class T>
    void get(T& value)
    {
        if constexpr (std::is_scalar_v<T>)
            value = m_reader.read<T>();
        else
            fields(*this, value);
    }

    void get(std::string& text) { text = m_reader.bytes(m_reader.read<ULONG>()); }

    template <class T>
    void get(std::vector<T>& list)
    {
        const auto count = m_reader.read<ULONG>();
        // m_depth is the number of lists around this one. An empty list is allowed one level
        // further down, since the innermost items still store their count of 0. Once set,
        // m_tooDeep stops the loops of the enclosing lists too.
        m_tooDeep = m_tooDeep || (count > 0 && m_depth > MaxMenuDepth);
        ++m_depth;
        // The list grows one element at a time, so a huge count in short data stops at the first
        // failed read instead of claiming memory up front.
        while (list.size() < count && m_reader.ok() && !m_tooDeep)
            get(list.emplace_back());
        --m_depth;
    }

    ByteReader m_reader;
    int m_depth = 0;
    bool m_tooDeep = false;
};

// A missing resource and one that does not decode both give nullopt.
template <class Template>
std::optional<Template> load(HMODULE module, ULONG type, ULONG id)
{
    std::string_view bytes;
    if (DosGetResource(module, type, id, &bytes) != NO_ERROR)
        return std::nullopt;
    return decodeTemplate<Template>(bytes);
}

} // namespace

template <class Template>
std::string encodeTemplate(const Template& value)
{
    // The shared fields lists take references to non-const, so encoding works on a copy.
    Template copy = value;
    Encoder encode;
    encode(copy);
    return encode.bytes;
}

template <class Template>
std::optional<Template> decodeTemplate(std::string_view bytes)
{
    Template value;
    Decoder decode(bytes);
    decode(value);
    return decode.complete() ? std::optional(std::move(value)) : std::nullopt;
}

// The template bodies are visible only here, so a further template type needs its own lines in
// this list.
template std::string encodeTemplate(const DialogTemplate&);
template std::string encodeTemplate(const MenuTemplate&);
template std::string encodeTemplate(const IconTemplate&);
template std::string encodeTemplate(const HelpTable&);
template std::optional<DialogTemplate> decodeTemplate(std::string_view);
template std::optional<MenuTemplate> decodeTemplate(std::string_view);
template std::optional<IconTemplate> decodeTemplate(std::string_view);
template std::optional<HelpTable> decodeTemplate(std::string_view);

} // namespace os2::host

namespace os2 {

std::optional<DialogTemplate> loadDialogTemplate(HMODULE module, ULONG id)
{
    return host::load<DialogTemplate>(module, RT_DIALOG, id);
}

std::optional<MenuTemplate> loadMenuTemplate(HMODULE module, ULONG id)
{
    return host::load<MenuTemplate>(module, RT_MENU, id);
}

std::optional<IconTemplate> loadIconTemplate(HMODULE module, ULONG id)
{
    return host::load<IconTemplate>(module, RT_POINTER, id);
}

std::optional<HelpTable> loadHelpTable(HMODULE module, ULONG id)
{
    return host::load<HelpTable>(module, RT_HELPTABLE, id);
}

} // namespace os2
