/*
 * Compiles a script in two passes. applyDirectives() first carries out the directives of the whole
 * text and leaves the other tokens; Parser then reads these by recursive descent, and define()
 * stores each result under its type and id. Numbers and texts go through the shared Constants, so
 * an expression may stand wherever a value is read. The styles and classes built into the control
 * keywords are evaluated there too, so a script that uses these keywords must include the headers
 * that define their names.
 */
#include "platform/rc/script.h"

#include "platform/rc/directives.h"

#include <os2/bytes.h>
#include <os2/format.h>
#include <os2/resources.h>

#include <algorithm>
#include <limits>

namespace rc {
namespace {

using namespace os2;
using host::encodeTemplate;

/// The names are worked out like the script's own, so their numbers stand only in the layer's headers.
struct ControlKind {
    std::string_view keyword;
    // Empty for the kind whose class the script names itself.
    std::string_view className;
    // An expression that is evaluated for each control, as the script's constants are not known
    // before.
    std::string_view style;
};

constexpr ControlKind ControlKinds[] = {
    {"LTEXT", "WC_STATIC", "SS_TEXT | WS_GROUP"},
    {"CTEXT", "WC_STATIC", "SS_TEXT | WS_GROUP | DT_CENTER"},
    {"RTEXT", "WC_STATIC", "SS_TEXT | WS_GROUP | DT_RIGHT"},
    {"GROUPBOX", "WC_STATIC", "SS_GROUPBOX | WS_GROUP"},
    {"PUSHBUTTON", "WC_BUTTON", "BS_PUSHBUTTON | WS_TABSTOP"},
    {"DEFPUSHBUTTON", "WC_BUTTON", "BS_PUSHBUTTON | WS_TABSTOP | BS_DEFAULT"},
    {"AUTOCHECKBOX", "WC_BUTTON", "BS_AUTOCHECKBOX | WS_TABSTOP"},
    {"AUTORADIOBUTTON", "WC_BUTTON", "BS_AUTORADIOBUTTON | WS_TABSTOP"},
    {"ENTRYFIELD", "WC_ENTRYFIELD", "WS_TABSTOP"},
    {"MLE", "WC_MLE", "MLS_BORDER | WS_TABSTOP"},
    {"LISTBOX", "WC_LISTBOX", "WS_TABSTOP"},
    {"COMBOBOX", "WC_COMBOBOX", "WS_TABSTOP"},
    {"CONTAINER", "WC_CONTAINER", "WS_TABSTOP"},
    {"NOTEBOOK", "WC_NOTEBOOK", "WS_TABSTOP"},
    {"CONTROL", "", "0"},
};

// Holds the position in the statements and the resources read so far. The methods consume tokens
// as they go and do not step back, so a choice is made by looking at the next token before taking
// it.
class Parser {
public:
    Parser(std::span<const Token> tokens, SearchPath& searchPath, Constants& constants)
        : m_in(tokens), m_searchPath(searchPath), m_constants(constants)
    {}

    Resources script()
    {
        while (!m_in.atEnd()) {
            // A string table has no id of its own; each entry in its block is a resource with its
            // own id.
            if (m_in.accept("STRINGTABLE"))
                block([&] { define(RT_STRING, [&](ULONG) { return Resource{text()}; }); });
            else if (m_in.accept("RESOURCE"))
                define(separated(number<ULONG>()), [&](ULONG) { return rawFile(); });
            else if (m_in.accept("ICON"))
                define(RT_POINTER, [&](ULONG) { return Resource{encodeTemplate(icon())}; });
            else if (m_in.accept("BITMAP"))
                define(RT_BITMAP, [&](ULONG) { return bitmap(); });
            else if (m_in.accept("MENU"))
                define(RT_MENU, [&](ULONG) { return Resource{encodeTemplate(menu(0))}; });
            else if (m_in.accept("DIALOG"))
                define(RT_DIALOG, [&](ULONG id) { return Resource{encodeTemplate(dialog(id))}; });
            else if (m_in.accept("HELPTABLE"))
                define(RT_HELPTABLE, [&](ULONG) { return Resource{encodeTemplate(helpTable())}; });
            else
                throw m_in.unexpected("STRINGTABLE, RESOURCE, ICON, BITMAP, MENU, DIALOG or HELPTABLE");
        }
        // The resources are moved out, so a parser is good for one script.
        return std::move(m_resources);
    }

private:
    // Values

    /// An unsigned number may be given as a negative one, as the id -1 is.
    template <class T>
    static T narrow(const Value& value, const Token& where)
    {
        const std::int64_t number = numberIn(value, where);
        // The lower limit is that of the signed type of the same size: a USHORT takes -32768 to
        // 65535, and -1 becomes 65535.
        if (number < std::numeric_limits<std::make_signed_t<T>>::min() || number > std::numeric_limits<T>::max())
            throw where.error(std::to_string(number) + " is out of range");
        return T(number);
    }

    static std::string textIn(const Value& value, const Token& where)
    {
        if (const auto* text = std::get_if<std::string>(&value))
            return *text;
        throw where.error("expected a text, found a number");
    }

    template <class T>
    T number()
    {
        // Taken before the evaluation moves on, so that an error points to where the value starts.
        const Token& first = m_in.peek();
        return narrow<T>(m_constants.evaluate(m_in), first);
    }

    std::string text()
    {
        const Token& first = m_in.peek();
        return textIn(m_constants.evaluate(m_in), first);
    }

    /// Passes over the comma that may follow a value.
    ULONG separated(ULONG value)
    {
        m_in.accept(",");
        return value;
    }

    /// Reads numbers that each follow a comma.
    template <class... T>
    void numbers(T&... values)
    {
        ((m_in.expect(","), values = number<T>()), ...);
    }

    /// Reads the optional ", FLAG | NOT FLAG ..." that changes `value`.
    template <class T>
    void flags(T& value)
    {
        // evaluateFlag() stops at each "|", which gives every part its own NOT. Starting from 6,
        // ", NOT 2 | 8" gives 4 and then 12. Without the comma the value stays as it is.
        for (bool more = m_in.accept(","); more; more = m_in.accept("|")) {
            const bool remove = m_in.accept("NOT");
            const Token& first = m_in.peek();
            const T flag = narrow<T>(m_constants.evaluateFlag(m_in), first);
            value = remove ? value & ~flag : value | flag;
        }
    }

    /// Works out an expression as if it stood in the place of this keyword.
    Value implied(std::string_view expression, const Token& keyword)
    {
        // The stream only views these tokens, so they must live until the evaluation is over.
        auto tokens = tokenize(expression, *keyword.file, Language::Script);
        for (auto& token : tokens)
            token.line = keyword.line;
        TokenStream in(tokens);
        return m_constants.evaluate(in);
    }

    ULONG impliedFlags(std::string_view expression, const Token& keyword)
    {
        return narrow<ULONG>(implied(expression, keyword), keyword);
    }

    // Statements

    void block(auto element)
    {
        m_in.expect("{");
        while (!m_in.accept("}")) {
            // Tested before each element, so that a missing brace is reported as such and not as a
            // missing element.
            if (m_in.atEnd())
                throw m_in.unexpected("'}'");
            element();
        }
    }

    /// Reads an id, and has `content` read what follows it.
    void define(ULONG type, auto content)
    {
        const Token& first = m_in.peek();
        const ULONG id = separated(number<USHORT>());
        // The content is read before the insertion is tried, so a second use of an id is reported
        // after its statement was parsed, but at the id.
        if (!m_resources.emplace(std::pair(type, id), content(id)).second)
            throw first.error(format("the id %u is already used for a resource of this type", id));
    }

    Resource rawFile()
    {
        const Token& first = m_in.peek();
        const std::string name = text();
        // Starts from the file in which the name is written, so an included script finds the files
        // beside itself.
        const auto found = m_searchPath.find(name, *first.file);
        if (!found)
            throw first.error("cannot find '" + name + "'");
        const File file = openFile(*found);
        // The File goes along with the view of its bytes, because the mapping lasts only as long
        // as someone holds it.
        return {{}, file, file->bytes()};
    }

    IconTemplate icon()
    {
        IconTemplate icon;
        // One icon may list several images, separated by commas.
        do {
            const Token& name = m_in.peek();
            if (!icon.images.emplace_back(rawFile().bytes()).starts_with("/* XPM */"))
                throw name.error("'" + name.text + "' is not an XPM file");
        } while (m_in.accept(","));
        return icon;
    }

    Resource bitmap()
    {
        const Token& name = m_in.peek();
        Resource file = rawFile();
        if (!file.bytes().starts_with("BM"))
            throw name.error("'" + name.text + "' is not a BMP file");
        return file;
    }

    MenuTemplate menu(int depth)
    {
        // The menu itself is depth 0 and each submenu adds one; the limit also bounds the
        // recursion between menu() and menuItem().
        if (depth > host::MaxMenuDepth)
            throw m_in.peek().error("the submenus are nested too deeply");
        MenuTemplate items;
        block([&] { items.push_back(menuItem(depth)); });
        return items;
    }

    MenuItemTemplate menuItem(int depth)
    {
        using enum MenuItemTemplate::Kind;
        const bool submenu = m_in.accept("SUBMENU");
        if (!submenu && !m_in.accept("MENUITEM"))
            throw m_in.unexpected("MENUITEM or SUBMENU");
        // Must come before the text is read, since SEPARATOR would be looked up there as a
        // constant. Without a number the id is 65535.
        if (!submenu && m_in.accept("SEPARATOR"))
            return {Separator, m_in.accept(",") ? number<USHORT>() : USHORT(-1)};

        MenuItemTemplate item{submenu ? Submenu : Command};
        item.text = text();
        numbers(item.id);
        // The first list is the style and the second the attributes, so attributes alone need an
        // empty style before them, as in ", 0, FLAG".
        flags(item.style);
        flags(item.attributes);
        if (submenu)
            item.items = menu(depth + 1);
        return item;
    }

    DialogTemplate dialog(ULONG id)
    {
        const Token& first = m_in.peek();
        DialogTemplate dialog;
        dialog.id = USHORT(id);
        dialog.text = text();
        numbers(dialog.x, dialog.y, dialog.cx, dialog.cy);
        flags(dialog.style);
        // The usual frame applies only when there is no second list; a written list is not added
        // to it.
        if (m_in.peek().is(","))
            flags(dialog.frameFlags);
        else
            dialog.frameFlags = impliedFlags("FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER", first);
        presParams(dialog);
        block([&] { dialog.controls.push_back(control()); });
        return dialog;
    }

    ControlTemplate control()
    {
        // Looks without taking the token, so that an unknown word is still the next one when the
        // error is made.
        const auto* kind = std::ranges::find(ControlKinds, m_in.peek().text, &ControlKind::keyword);
        if (kind == std::end(ControlKinds))
            throw m_in.unexpected("a control");
        const Token& keyword = m_in.next();

        ControlTemplate control;
        control.text = text();
        numbers(control.id, control.x, control.y, control.cx, control.cy);
        // Only here does the class come from the script, after the size and before the style.
        if (kind->className.empty()) {
            m_in.expect(",");
            control.className = text();
        } else {
            control.className = textIn(implied(kind->className, keyword), keyword);
        }
        // These are the starting value for flags() below, so a script can take one away, as with
        // NOT WS_VISIBLE.
        control.style = impliedFlags("WS_VISIBLE", keyword) | impliedFlags(kind->style, keyword);
        // A "~" in a text control marks its mnemonic, which needs a style of its own. The test
        // matches LTEXT, CTEXT and RTEXT but not GROUPBOX, and stands before flags() so that NOT
        // can undo it.
        if (kind->style.starts_with("SS_TEXT") && control.text.find('~') != std::string::npos)
            control.style |= impliedFlags("DT_MNEMONIC", keyword);
        flags(control.style);
        presParams(control);
        return control;
    }

    void presParams(WindowTemplate& window)
    {
        while (m_in.accept("PRESPARAMS")) {
            const auto id = number<ULONG>();
            m_in.expect(",");
            const Token& first = m_in.peek();
            const Value value = m_constants.evaluate(m_in);
            const auto* text = std::get_if<std::string>(&value);
            // A text is stored with its final zero, a number as the bytes of a ULONG.
            window.presParams.push_back({id, text ? *text + '\0' : bytesOf(narrow<ULONG>(value, first))});
        }
    }

    HelpTable helpTable()
    {
        HelpTable table;
        block([&] {
            m_in.expect("HELPITEM");
            // The reference holds only until the table grows, so the panel is read before the next
            // item is added.
            HelpItem& item = table.emplace_back(HelpItem{number<USHORT>()});
            numbers(item.panel);
        });
        return table;
    }

    TokenStream m_in;
    SearchPath& m_searchPath;
    Constants& m_constants;
    Resources m_resources;
};

} // namespace

Resources compileScript(std::string_view source, const std::string& name, SearchPath& searchPath)
{
    Constants constants;
    // All directives are done before the first statement is parsed, so a constant may be used
    // above its #define, and the last of several definitions counts everywhere. The parser views
    // these tokens, so they have to outlive it.
    const auto statements = applyDirectives(tokenize(source, name, Language::Script), searchPath, constants);
    return Parser(statements, searchPath, constants).script();
}

} // namespace rc
