/*
 * Splits a script into constants and statements. readScript() copies tokens through until a line
 * begins with "#"; directive() then either stores a constant or has include() read another file,
 * as a script through readScript() again or as a header through readHeader(), which looks only for
 * constants and further directives. Statements of an included script land where its #include
 * stood. Constants are stored unevaluated, so their order in the files does not matter to those
 * that use each other.
 */
#include "platform/rc/directives.h"

#include <filesystem>
#include <set>

namespace rc {
namespace {

bool atDirective(const TokenStream& in)
{
    return in.peek().is("#") && in.peek().startsLine;
}

class Preprocessor {
public:
    Preprocessor(SearchPath& searchPath, Constants& constants) : m_searchPath(searchPath), m_constants(constants) {}

    /// Appends a script's statements, and those of the scripts that it includes, without an End.
    void readScript(std::span<const Token> tokens)
    {
        for (TokenStream in(tokens); !in.atEnd();) {
            if (atDirective(in))
                directive(in, Language::Script);
            else
                statements.push_back(in.next());
        }
    }

    std::vector<Token> statements;

private:
    /// A header is C++, so there the directives and includes that we do not know are no errors.
    void directive(TokenStream& source, Language language)
    {
        const Token& mark = source.next();
        // A directive ends before the next token that starts a line. The scanner does not mark a
        // line after a backslash as a new one, so a continued directive stays whole.
        const auto tokens = source.takeUntil([](const Token& token) { return token.startsLine; });
        TokenStream in(tokens);
        if (in.accept("include")) {
            include(mark, includedName(in), language);
        } else if (in.accept("define") && in.peek().kind == Token::Name) {
            const Token& name = in.next();
            m_constants.define({}, name.text, in.takeUntil([](const Token&) { return false; }));
        } else if (language == Language::Script) {
            throw mark.error("expected #include FILE or #define NAME VALUE");
        }
    }

    static std::string includedName(TokenStream& in)
    {
        if (!in.accept("<"))
            return in.next().text;
        // The scanner has no token for a name in angle brackets, so it is put together again:
        // <os2/format.h> arrives as os2, /, format, . and h.
        std::string name;
        for (const auto& token : in.takeUntil([](const Token& token) { return token.is(">"); }))
            name += token.text;
        return name;
    }

    void include(const Token& where, const std::string& name, Language language)
    {
        const auto found = m_searchPath.find(name, *where.file);
        if (!found && language == Language::Script)
            throw where.error("cannot find '" + name + "'");
        // The canonical path makes two spellings of a file count as one. It is noted before the
        // file is read, which ends the recursion when headers include each other.
        if (!found || !m_included.insert(std::filesystem::weakly_canonical(hostPathOf(*found))).second)
            return;
        if (name.ends_with(".rc") || name.ends_with(".RC"))
            readScript(tokenize(openFile(*found)->bytes(), *found, Language::Script));
        else
            readHeader(tokenize(openFile(*found)->bytes(), *found, Language::Header));
    }

    void readHeader(const std::vector<Token>& tokens)
    {
        TokenStream in(tokens);
        // One for each open brace; nothing inside a class or function, whose constants are not ours.
        std::vector<std::optional<std::string>> scopes{std::string()};
        while (!in.atEnd()) {
            const auto scope = scopes.back();
            if (atDirective(in)) {
                directive(in, Language::Header);
            } else if (scope && in.accept("namespace")) {
                // A name token holds its own "::", so "namespace a::b {" adds one scope for its
                // one brace. A namespace without a name adds a scope equal to the one around it.
                const std::string name = in.peek().kind == Token::Name ? in.next().text + "::" : "";
                if (in.accept("{"))
                    scopes.push_back(*scope + name);
            } else if (scope && in.accept("constexpr")) {
                readConstant(in, *scope);
            } else if (in.accept("{")) {
                // An empty entry marks a brace that is no namespace; constants are passed over
                // until its "}" removes it.
                scopes.emplace_back();
            } else if (in.next().is("}") && scopes.size() > 1) {
                scopes.pop_back();
            }
        }
    }

    void readConstant(TokenStream& in, const std::string& scope)
    {
        std::string name;
        // The last name before "[" or "=" is the constant's; those before it belong to the type,
        // as in "unsigned long Size".
        while (in.peek().kind == Token::Name || in.peek().is("*"))
            name = in.next().text;
        // An array without a size may be a text, as in "char Name[] = ...", and is kept; one with
        // a size is skipped.
        if (in.accept("[") && !in.accept("]"))
            return;
        if (in.accept("="))
            m_constants.define(scope, name, in.takeUntil([](const Token& t) { return t.is(";") || t.is("{"); }));
    }

    SearchPath& m_searchPath;
    Constants& m_constants;
    std::set<std::filesystem::path> m_included;
};

} // namespace

std::vector<Token> applyDirectives(std::span<const Token> script, SearchPath& searchPath, Constants& constants)
{
    Preprocessor preprocessor(searchPath, constants);
    preprocessor.readScript(script);
    // readScript() leaves out each End, but the parser's stream needs one, so the script's own is
    // put back last.
    preprocessor.statements.push_back(script.back());
    return std::move(preprocessor.statements);
}

} // namespace rc
