#pragma once

// A key of one component of a typed feature part: a type number and a
// component number (-1 for none). A polymorphic value, so derived keys can
// carry more.

#include <cstdint>

namespace kvon::ModelCore {

class TypeComponentKey {
public:
    TypeComponentKey() = default;
    TypeComponentKey(int32_t type, int64_t component) : m_type(type), m_component(component) {}
    virtual ~TypeComponentKey() = default;
    TypeComponentKey(const TypeComponentKey&) = default;
    TypeComponentKey& operator=(const TypeComponentKey&) = default;

    int32_t type() const { return m_type; }
    int64_t component() const { return m_component; }

    friend bool operator==(const TypeComponentKey& a, const TypeComponentKey& b)
    {
        return a.m_type == b.m_type && a.m_component == b.m_component;
    }

private:
    int32_t m_type = 0;
    int64_t m_component = -1;
};

} // namespace kvon::ModelCore
