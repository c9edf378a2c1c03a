#pragma once
/// A readable way to write a text view's text: "{02+}bold{02-}". In braces stand an escape's code, in hexadecimal,
/// and its argument, where '+', '-' and '*' alone are the bytes 1, 2 and 3. An anchor gets its closing byte.

#include <string>
#include <string_view>

namespace test {

inline std::string escaped(std::string_view notation)
{
    std::string text;
    for (std::size_t open; (open = notation.find('{')) != notation.npos;) {
        const std::size_t close = notation.find('}', open);
        const std::string code(notation.substr(open + 1, 2));
        std::string argument(notation.substr(open + 3, close - open - 3));
        if (const auto byte = std::string_view("+-*").find(argument); argument.size() == 1 && byte != notation.npos)
            argument[0] = static_cast<char>(byte + 1);
        text.append(notation.substr(0, open)).append({'\xFF', static_cast<char>(std::stoi(code, nullptr, 16))});
        text += code == "07" ? argument + '\xFF' : argument;
        notation.remove_prefix(close + 1);
    }
    return text.append(notation);
}

inline std::string repeated(std::string_view text, std::size_t times)
{
    std::string result;
    while (times--)
        result += text;
    return result;
}

} // namespace test
