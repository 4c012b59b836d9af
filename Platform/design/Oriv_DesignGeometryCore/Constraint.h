#pragma once

// The curve constraint at one vertex of a horizontal alignment, as the
// constraint manager hands it out: a snapshot taken when it was asked for
// (a later edit of the alignment does not change it).

#include <cstdint>

namespace kvon {

class Constraint {
public:
    // What getValidMinMaxRange can be asked about.
    enum ValidationParameter : int { Validate_Radius = 2 };

    Constraint(std::uint32_t vertex, double minRadius, double maxRadius);
    virtual ~Constraint();

    std::uint32_t vertex() const { return m_vertex; }
    // The range a parameter of the curve at `vertex` may take; false for
    // another vertex or a parameter this constraint does not bound.
    bool getValidMinMaxRange(std::uint32_t vertex, int parameter, double& min, double& max) const;

private:
    std::uint32_t m_vertex;
    double m_minRadius;
    double m_maxRadius;
};

} // namespace kvon
