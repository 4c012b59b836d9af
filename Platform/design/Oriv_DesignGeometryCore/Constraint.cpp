/*
 * Answers range queries for the radius at one vertex from bounds fixed at construction; any other
 * query returns false and leaves min and max untouched.
 */
#include "Constraint.h"

namespace kvon {

Constraint::Constraint(std::uint32_t vertex, double minRadius, double maxRadius)
    : m_vertex(vertex), m_minRadius(minRadius), m_maxRadius(maxRadius)
{
}

Constraint::~Constraint() = default;

bool Constraint::getValidMinMaxRange(std::uint32_t vertex, int parameter, double& min, double& max) const
{
    if (vertex != m_vertex || parameter != Validate_Radius)
        return false;
    min = m_minRadius;
    max = m_maxRadius;
    return true;
}

} // namespace kvon
