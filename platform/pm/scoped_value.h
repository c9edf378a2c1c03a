#pragma once

#include <os2/traps.h>

#include <type_traits>
#include <utility>

namespace os2::pm {

/// Gives a variable another value for a scope, even one that a trap jumps out of.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_former(std::exchange(variable, value))
    {}
    ~ScopedValue() { m_variable = m_former; }

private:
    T& m_variable;
    const T m_former;
    const OnTrap m_onTrap{[this] { m_variable = m_former; }};
};

} // namespace os2::pm
