// An enumeration value of any enumeration type, usable as a key: values of two different
// enumerations never match, even with equal numbers. Its text is the member name when the
// enumeration offers a ToString(value) found by argument-dependent lookup, else the number.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Notify {

namespace Detail {
// outside the class, so that its member ToString does not hide the enumeration's own
template <class E>
std::string EnumText(E value)
{
    if constexpr (requires {
                      {
                          ToString(value)
                      } -> std::convertible_to<std::string>;
                  })
        return std::string(ToString(value));
    else return std::to_string(static_cast<std::int64_t>(value));
}
} // namespace Detail

class EnumValue {
public:
    // Wraps one value of an enumeration.
    template <class E>
        requires std::is_enum_v<E>
    EnumValue(E value) : m_Type(typeid(E)), m_Value(static_cast<std::int64_t>(value)), m_Text(Detail::EnumText(value))
    {
    }

    // The enumeration type.
    std::type_index Type() const { return m_Type; }
    // The value's number.
    std::int64_t Value() const { return m_Value; }
    // The member name (or the number when the enumeration has no names).
    const std::string& ToString() const { return m_Text; }
    // True when this is the given value of the given enumeration.
    template <class E>
    bool Is(E value) const
    {
        return m_Type == std::type_index(typeid(E)) && m_Value == static_cast<std::int64_t>(value);
    }

    friend bool operator==(const EnumValue& a, const EnumValue& b)
    {
        return a.m_Type == b.m_Type && a.m_Value == b.m_Value;
    }
    friend bool operator<(const EnumValue& a, const EnumValue& b)
    {
        if (a.m_Type != b.m_Type) return a.m_Type < b.m_Type;
        return a.m_Value < b.m_Value;
    }

private:
    std::type_index m_Type;
    std::int64_t m_Value;
    std::string m_Text;
};

} // namespace Notify
