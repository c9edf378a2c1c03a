#pragma once

#include "platform/rc/files.h"

#include <span>

namespace rc {

struct Token {
    /// A Name includes its qualifiers. Whatever is not understood is Invalid, which is an error only where it is used.
    enum Kind { Name, Number, Text, Sign, Invalid, End };

    Kind kind;
    /// For a Text its content; else as it is written.
    std::string text;
    std::uint64_t number;
    std::shared_ptr<const std::string> file;
    int line;
    bool startsLine;

    bool is(std::string_view word) const { return (kind == Name || kind == Sign) && text == word; }
    Error error(const std::string& message) const;
};

/// In a script, a semicolon starts a comment.
enum class Language { Script, Header };

/// The last token is an End.
std::vector<Token> tokenize(std::string_view source, const std::string& file, Language language);

/// Reads tokens that end with an End, and stays on that one.
class TokenStream {
public:
    explicit TokenStream(std::span<const Token> tokens) : m_tokens(tokens) {}

    const Token& peek() const { return m_tokens.front(); }
    bool atEnd() const { return peek().kind == Token::End; }
    const Token& next();
    bool accept(std::string_view word);
    void expect(std::string_view word);
    /// The error for finding the next token in place of what was wanted.
    Error unexpected(const std::string& wanted) const;

    /// Takes tokens up to one for which `stop` holds, and closes them with an End.
    std::vector<Token> takeUntil(auto stop)
    {
        std::vector<Token> taken;
        while (!atEnd() && !stop(peek()))
            taken.push_back(next());
        const Token& last = taken.empty() ? peek() : taken.back();
        taken.push_back({Token::End, {}, 0, last.file, last.line});
        return taken;
    }

private:
    std::span<const Token> m_tokens;
};

} // namespace rc
