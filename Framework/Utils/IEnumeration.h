#pragma once

namespace kvon {

// Hands out values one after the other.
template <class T>
class IEnumeration {
public:
    virtual ~IEnumeration() = default;
    // Copies the next value into `out`; false, leaving `out` alone, at the end.
    virtual bool next(T& out) = 0;
};

} // namespace kvon
