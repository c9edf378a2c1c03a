/*
 * Evaluates expressions over named constants, whose tokens are kept unread until the first use.
 * expression() climbs by precedence and takes its operands from operand(), which returns to it for
 * parentheses and goes to valueOf() for names; valueOf() evaluates the stored tokens through
 * expression() again. That circle shares one depth count, and a definition keeps its value once it
 * is known.
 */
#include "platform/rc/constants.h"

namespace rc {
namespace {

constexpr int MaxDepth = 200;

/// 0 for what is no binary operator.
int precedenceOf(const Token& token)
{
    static const std::map<std::string_view, int> Operators = {
        {"|", 1}, {"&", 2}, {"<<", 3}, {">>", 3}, {"+", 4}, {"-", 4}, {"*", 5}, {"/", 5},
    };
    const auto found = Operators.find(token.text);
    return token.kind == Token::Sign && found != Operators.end() ? found->second : 0;
}

/// Wraps around; the range is checked where the result is used.
std::int64_t calculate(const Token& sign, std::uint64_t left, std::uint64_t right)
{
    constexpr unsigned Bits = 64;
    switch (sign.text[0]) {
    case '|': return left | right;
    case '&': return left & right;
    // C++ leaves a shift by 64 or more undefined, so it gives 0 here; a negative count becomes a
    // huge unsigned one and does the same.
    case '<': return right < Bits ? left << right : 0;
    case '>': return right < Bits ? std::int64_t(left) >> right : 0;
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    }
    if (right == 0)
        throw sign.error("division by zero");
    // The lowest 64-bit number divided by -1 does not fit, so -1 negates the unsigned value
    // instead.
    return std::int64_t(right) == -1 ? -left : std::int64_t(left) / std::int64_t(right);
}

std::string enclosingScope(std::string scope)
{
    // Drops the final "::" and then the last name: "a::b::" becomes "a::b" and then "a::", while
    // "a::" becomes empty.
    scope.erase(scope.find_last_not_of(':') + 1);
    return scope.erase(scope.rfind(':') + 1);
}

} // namespace

std::int64_t numberIn(const Value& value, const Token& where)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    throw where.error("expected a number, found a text");
}

void Constants::define(const std::string& scope, const std::string& name, std::vector<Token> expression)
{
    m_definitions[scope + name] = {scope, std::move(expression)};
}

Value Constants::expression(TokenStream& in, const std::string& scope, int abovePrecedence)
{
    Value left = operand(in, scope);
    while (precedenceOf(in.peek()) > abovePrecedence) {
        const Token& sign = in.next();
        // The right side takes only operators that bind tighter than this one, so equals group
        // from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
        const Value right = expression(in, scope, precedenceOf(sign));
        left = calculate(sign, numberIn(left, sign), numberIn(right, sign));
    }
    return left;
}

Value Constants::operand(TokenStream& in, const std::string& scope)
{
    const Token& first = in.peek();
    // Parentheses, signs and names all come back through here, so constants defined by each other
    // reach the limit before the stack runs out.
    if (++m_depth > MaxDepth)
        throw first.error("the expression is circular or nested too deeply");

    Value value;
    if (first.kind == Token::Number) {
        value = std::int64_t(in.next().number);
    } else if (first.kind == Token::Name) {
        value = valueOf(in.next(), scope);
    } else if (first.kind == Token::Text) {
        std::string text;
        while (in.peek().kind == Token::Text)
            text += in.next().text;
        value = text;
    } else if (in.accept("-")) {
        value = calculate(first, 0, numberIn(operand(in, scope), first));
    } else if (in.accept("~")) {
        value = ~numberIn(operand(in, scope), first);
    } else if (in.accept("(")) {
        value = expression(in, scope, 0);
        in.expect(")");
    } else {
        throw in.unexpected("a value");
    }
    --m_depth;
    return value;
}

Value Constants::valueOf(const Token& name, std::string scope)
{
    // Goes from the innermost namespace outwards: from "a::b::", X is sought as a::b::X, a::X and
    // X.
    while (!scope.empty() && !m_definitions.contains(scope + name.text))
        scope = enclosingScope(scope);
    const auto found = m_definitions.find(scope + name.text);
    if (found == m_definitions.end())
        throw name.error("'" + name.text + "' is not defined");

    Definition& definition = found->second;
    if (!definition.value) {
        // Names in a definition are looked up from the scope where it stands, not from that of its
        // user.
        TokenStream in(definition.expression);
        definition.value = expression(in, definition.scope, 0);
        if (!in.atEnd())
            throw in.unexpected("the end of the definition");
    }
    return *definition.value;
}

} // namespace rc
