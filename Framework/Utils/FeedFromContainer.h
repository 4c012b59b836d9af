#pragma once

// An enumeration over a standard container, in the container's order. The
// container must outlive the enumeration and stay unchanged meanwhile.

#include <Framework/Utils/IEnumeration.h>

namespace kvon {

template <class T, class Container>
class FeedFromContainer : public IEnumeration<T> {
public:
    explicit FeedFromContainer(const Container& container)
        : m_it(container.begin())
        , m_end(container.end())
    {
    }

    bool next(T& out) override
    {
        if (m_it == m_end)
            return false;
        out = *m_it;
        ++m_it;
        return true;
    }

private:
    typename Container::const_iterator m_it;
    typename Container::const_iterator m_end;
};

} // namespace kvon
