/*
 * Cuts source text into tokens and moves over them. Scanner eats the text from the front through
 * take(), which keeps the line count, and notes which tokens start a line for the sake of the
 * directives. Malformed text or numbers become Invalid tokens and raise no error until a reader
 * stops at one, so a header may hold what is not understood here. tokenize() closes the list with
 * one End, and TokenStream relies on it as the place where it stops.
 */
#include "platform/rc/tokens.h"

#include <os2/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rc {
namespace {

bool isWordCharacter(char character)
{
    return std::isalnum(character) || character == '_';
}

/// Reads a number as C++ writes it.
bool parseNumber(std::string text, std::uint64_t& number)
{
    std::erase(text, '\'');
    // Takes off suffixes such as the "u" of 10u.
    text.erase(text.find_last_not_of("uUlL") + 1);
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    // A leading 0 means octal, as in C++: 010 is 8, and 089 fails because the digits end before
    // the text does.
    const int base = hexadecimal ? 16 : text.starts_with('0') ? 8 : 10;
    const char* end = text.data() + text.size();
    // from_chars does not know the prefix "0x", so it is skipped. A number beyond 64 bits gives an
    // error code and so fails too.
    const auto result = std::from_chars(text.data() + (hexadecimal ? 2 : 0), end, number, base);
    return result.ec == std::errc() && result.ptr == end;
}

class Scanner {
public:
    Scanner(std::string_view source, const std::string& file, Language language)
        : m_rest(source), m_file(std::make_shared<std::string>(file)), m_language(language)
    {}

    Token next()
    {
        // Has to come first, since it moves the line and the line start that the token records.
        skipBlanksAndComments();
        // Taking the flag resets it, so that just the first token of a line carries it. The tokens
        // share the file name and may outlive the scanner.
        Token token{Token::Sign, {}, 0, m_file, m_line, std::exchange(m_atLineStart, false)};
        if (m_rest.empty())
            token.kind = Token::End;
        else if (m_rest[0] == '"' || m_rest[0] == '\'')
            readQuoted(token);
        else if (std::isdigit(m_rest[0]))
            readNumber(token);
        else if (isWordCharacter(m_rest[0]))
            readName(token);
        else
            token.text = take(m_rest.starts_with("<<") || m_rest.starts_with(">>") ? 2 : 1);
        return token;
    }

private:
    std::string_view take(std::size_t count)
    {
        // substr() cuts the count to what is left, so npos, from a search that found nothing,
        // takes the rest.
        const auto taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        m_line += int(std::ranges::count(taken, '\n'));
        return taken;
    }

    std::string_view takeWhile(auto belongs)
    {
        return take(std::ranges::find_if_not(m_rest, belongs) - m_rest.begin());
    }

    void skipBlanksAndComments()
    {
        while (!m_rest.empty()) {
            // In a header ";" is a token that ends a constant; only a script has it as a comment.
            // The line break is left for the branch below, which marks the line start.
            if (m_rest.starts_with("//") || (m_rest[0] == ';' && m_language == Language::Script))
                take(m_rest.find('\n'));
            else if (m_rest.starts_with("/*") && m_rest.find("*/", 2) != m_rest.npos)
                take(m_rest.find("*/", 2) + 2);
            else if (m_rest.starts_with("\\\n") || m_rest.starts_with("\\\r\n"))
                take(m_rest.find('\n') + 1);
            else if (std::isspace(m_rest[0]))
                m_atLineStart |= take(1) == "\n";
            else
                break;
        }
    }

    void readNumber(Token& token)
    {
        // Takes all that sticks to the digits, so 12ab is one Invalid token and not a number
        // followed by a name.
        token.text = takeWhile([](char character) { return isWordCharacter(character) || character == '\''; });
        token.kind = parseNumber(token.text, token.number) ? Token::Number : Token::Invalid;
    }

    void readName(Token& token)
    {
        token.kind = Token::Name;
        token.text = takeWhile(isWordCharacter);
        // A qualified name becomes one token, so "a::b" can be looked up as a whole among the
        // definitions.
        while (m_rest.starts_with("::")) {
            token.text += take(2);
            token.text += takeWhile(isWordCharacter);
        }
    }

    void readQuoted(Token& token)
    {
        const auto start = m_rest;
        const char quote = take(1)[0];
        // A text in single quotes is read to its end like any other but is not valid as a value.
        bool valid = quote == '"';
        while (!m_rest.empty() && m_rest[0] != quote && m_rest[0] != '\n') {
            const char character = take(1)[0];
            const auto meant = character == '\\' ? readEscape() : character;
            // This asks whether the escape was understood, not what it means, so a zero character
            // is valid.
            valid = valid && meant;
            token.text += meant.value_or(' ');
        }
        // The closing quote is taken before the earlier result counts, so that scanning goes on
        // behind a bad text. A line break or the end of the source leaves the text invalid.
        valid = m_rest.starts_with(quote) && !take(1).empty() && valid;
        token.kind = valid ? Token::Text : Token::Invalid;
        // The message shows the text as it was written, without the carriage return of a line that
        // ends in two characters.
        if (!valid)
            token.text = start.substr(0, std::min(start.size() - m_rest.size(), start.find('\r')));
    }

    std::optional<char> readEscape()
    {
        // The two lists go together by position: "n" is first in one and the line break first in
        // the other.
        constexpr std::string_view Letters = "nrt\\\"'";
        constexpr std::string_view Meanings = "\n\r\t\\\"'";
        const auto letter = take(1);
        if (!letter.empty() && Letters.find(letter) != Letters.npos)
            return Meanings[Letters.find(letter)];
        if (std::uint64_t code; letter == "x" && parseNumber("0x" + std::string(m_rest.substr(0, 2)), code)) {
            take(std::isxdigit(m_rest.substr(0, 2).back()) ? 2 : 1);
            return char(code);
        }
        return std::nullopt;
    }

    std::string_view m_rest;
    std::shared_ptr<const std::string> m_file;
    Language m_language;
    int m_line = 1;
    // The start of the source counts as a line start, so a directive may be its first token.
    bool m_atLineStart = true;
};

} // namespace

Error Token::error(const std::string& message) const
{
    return Error(os2::format("%s:%d: %s", displayName(*file).c_str(), line, message.c_str()));
}

std::vector<Token> tokenize(std::string_view source, const std::string& file, Language language)
{
    Scanner scanner(source, file, language);
    std::vector<Token> tokens;
    do
        tokens.push_back(scanner.next());
    while (tokens.back().kind != Token::End);
    return tokens;
}

const Token& TokenStream::next()
{
    const Token& token = peek();
    // The End stays in place, so peek() has a token however often this is called. The reference is
    // to the token itself and not to the stream, so it remains good after the step.
    if (!atEnd())
        m_tokens = m_tokens.subspan(1);
    return token;
}

bool TokenStream::accept(std::string_view word)
{
    // The second test repeats the first on the token that next() has just passed, so it holds and
    // the result is true.
    return peek().is(word) && next().is(word);
}

void TokenStream::expect(std::string_view word)
{
    if (!accept(word))
        throw unexpected("'" + std::string(word) + "'");
}

Error TokenStream::unexpected(const std::string& wanted) const
{
    const Token& found = peek();
    switch (found.kind) {
    // Comes before what was wanted, as the malformed token is the real cause.
    case Token::Invalid: return found.error("malformed text or number: " + found.text);
    case Token::End: return found.error("expected " + wanted + " before the end");
    case Token::Text: return found.error("expected " + wanted + ", found a text");
    default: return found.error("expected " + wanted + ", found '" + found.text + "'");
    }
}

} // namespace rc
