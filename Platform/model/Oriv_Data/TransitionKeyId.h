#pragma once

// Identity of a transition key along a road: a point where a value (such
// as the design speed) changes. `kind` says which value (1 the key at the
// road's start, which cannot move; 2003 a design-speed change), `key` the
// key's own number. Plain value.

#include <cstdint>

namespace kvon {

struct TransitionKeyId {
    uint32_t kind = 0;
    uint32_t key = 0;

    TransitionKeyId() = default;
    TransitionKeyId(uint32_t k, uint32_t id) : kind(k), key(id) {}

    friend bool operator==(const TransitionKeyId& a, const TransitionKeyId& b)
    {
        return a.kind == b.kind && a.key == b.key;
    }
    friend bool operator!=(const TransitionKeyId& a, const TransitionKeyId& b) { return !(a == b); }
    // Ordered so that a key can key a map.
    friend bool operator<(const TransitionKeyId& a, const TransitionKeyId& b)
    {
        return a.kind != b.kind ? a.kind < b.kind : a.key < b.key;
    }
};

} // namespace kvon
