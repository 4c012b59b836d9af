#include "Clothoid.h"

#include <cmath>

namespace kvon::DesignGeom {

namespace {

// x = u * sum (-1)^n th^(2n) / ((4n+1)(2n)!), y = u * sum (-1)^n th^(2n+1) / ((4n+3)(2n+1)!)
// with th = u^2 / (2 A^2): the series of cos and sin integrated term by term.
void clothoidSeries(double u, double theta, double& x, double& y)
{
    double sx = 0.0;
    double sy = 0.0;
    double power = 1.0; // th^k / k!
    for (int k = 0; k < 200; ++k) {
        const double term = power / (2.0 * k + 1.0);
        // Terms alternate in pairs: k = 0 (+x), 1 (+y), 2 (-x), 3 (-y), ...
        const double sign = ((k / 2) % 2 == 0) ? 1.0 : -1.0;
        if (k % 2 == 0)
            sx += sign * term;
        else
            sy += sign * term;
        power *= theta / (k + 1.0);
        if (k > 4 && std::fabs(power) < 1e-18 * (std::fabs(sx) + std::fabs(sy)))
            break;
    }
    x = u * sx;
    y = u * sy;
}

} // namespace

void fresnelIntegrals(double t, double& c, double& s)
{
    // C(t) = x(t) and S(t) = y(t) for the clothoid with 2 A^2 = 2 / pi.
    const double theta = M_PI * t * t / 2.0;
    clothoidSeries(t, theta, c, s);
}

void clothoidLocalPoint(double u, double a2, double& x, double& y)
{
    if (!(a2 > 0.0)) {
        x = u;
        y = 0.0;
        return;
    }
    clothoidSeries(u, u * u / (2.0 * a2), x, y);
}

} // namespace kvon::DesignGeom
