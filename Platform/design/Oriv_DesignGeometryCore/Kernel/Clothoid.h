#pragma once

// Clothoid (Euler spiral) coordinates by the power series of the Fresnel
// integrals. A clothoid with parameter A (A^2 = R * L at the point of radius
// R, length L from the zero-curvature point) has, at distance u from that
// point, the tangent angle u^2 / (2 A^2) and the coordinates
//   x(u) = integral_0^u cos(t^2 / (2 A^2)) dt,  y(u) = integral_0^u sin(...) dt
// along and to the left of its starting tangent.

namespace kvon::DesignGeom {

// Normalised Fresnel integrals C(t) = integral_0^t cos(pi s^2 / 2) ds and
// S(t) likewise with sin. Accurate to about 1e-12 for |t| <= 2.5 and 1e-11
// at 3, beyond the range that spirals of a road reach (their tangent angle
// stays below pi, t below 1.5).
void fresnelIntegrals(double t, double& c, double& s);

// Point of a clothoid with A^2 = a2 at distance u from its zero-curvature
// point, in the frame of its starting tangent (x along, y to the left).
void clothoidLocalPoint(double u, double a2, double& x, double& y);

} // namespace kvon::DesignGeom
