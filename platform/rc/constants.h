#pragma once
/// Named constants and the expressions over them.

#include "platform/rc/tokens.h"

#include <map>
#include <variant>

namespace rc {

using Value = std::variant<std::int64_t, std::string>;

/// A definition is worked out when it is first used, so a header may hold any number that are not understood.
class Constants {
public:
    /// `scope` is the namespace with its final "::", or empty. The expression ends with an End.
    void define(const std::string& scope, const std::string& name, std::vector<Token> expression);

    Value evaluate(TokenStream& in) { return expression(in, {}, 0); }
    /// Stops at a '|' outside parentheses.
    Value evaluateFlag(TokenStream& in) { return expression(in, {}, 1); }

private:
    struct Definition {
        std::string scope;
        std::vector<Token> expression;
        std::optional<Value> value;
    };

    Value expression(TokenStream& in, const std::string& scope, int abovePrecedence);
    Value operand(TokenStream& in, const std::string& scope);
    Value valueOf(const Token& name, std::string scope);

    std::map<std::string, Definition> m_definitions;
    int m_depth = 0;
};

/// Throws when the value of what starts at this token is a text.
std::int64_t numberIn(const Value& value, const Token& where);

} // namespace rc
