#pragma once

// One transition of a road property: where the property's value changes
// along the road. The first string names the property, the second the
// transition within it; two keys are the same transition when both strings
// are equal. Plain value.

#include <string>
#include <tuple>

namespace kvon::Transitions {

struct TransitionKey {
    std::wstring first;
    std::wstring second;

    TransitionKey() = default;
    TransitionKey(std::wstring property, std::wstring id) : first(std::move(property)), second(std::move(id)) {}

    friend bool operator==(const TransitionKey& a, const TransitionKey& b)
    {
        return a.first == b.first && a.second == b.second;
    }
    friend bool operator!=(const TransitionKey& a, const TransitionKey& b) { return !(a == b); }
    friend bool operator<(const TransitionKey& a, const TransitionKey& b)
    {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    }
};

} // namespace kvon::Transitions
