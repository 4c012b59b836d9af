#pragma once

// Getter and setter of one field of a parametric record: `name()` gives a
// constant reference to `m_name`, `Setter(value)` replaces it.
#define ORIV_RECORD_FIELD(Type, name, Setter)          \
    const Type& name() const { return m_##name; }      \
    void Setter(const Type& value) { m_##name = value; }
