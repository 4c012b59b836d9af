#include "DrainageRegion.h"

namespace kvon {

double DrainageRegion::area() const
{
    if (m_children.empty())
        return m_area;
    double sum = 0.0;
    for (const auto& child : m_children)
        sum += child ? child->area() : 0.0;
    return sum;
}

} // namespace kvon
