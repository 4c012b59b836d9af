/*
 * Turns girder dimensions and material strengths into section properties and nominal bending and
 * shear resistances. Flat shapes come either from a traced outline with voids or from stacked
 * rectangles joined by a parallel-axis sum, and a concrete slab can then be added on top of the
 * girder's result. The resistance functions work directly from strengths in MPa and lengths in m,
 * giving kN and kNm. Nothing is kept between calls, so each result depends on its arguments alone.
 */
#include "Resistance.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

namespace {
constexpr double MPaPerKsi = 6.894757;
// kN from MPa × m^2.
constexpr double KNPerMPaM2 = 1000.0;

// The depth given back is the height of the top edge above the reference line, not the rectangle's
// own height; combine ignores it and takes the whole depth from its caller.
SectionProperties rectangle(double width, double height, double bottom)
{
    SectionProperties p;
    p.areaM2 = width * height;
    p.centroidFromBottomM = bottom + height / 2.0;
    p.inertiaM4 = width * height * height * height / 12.0;
    p.depthM = bottom + height;
    return p;
}

// Parallel-axis sum of parts, each with its own centroid and inertia.
SectionProperties combine(const std::vector<SectionProperties>& parts, double depth)
{
    SectionProperties r;
    double moment = 0.0;
    for (const auto& p : parts) {
        r.areaM2 += p.areaM2;
        moment += p.areaM2 * p.centroidFromBottomM;
    }
    // The common centroid has to be known before the second pass can shift each inertia to it. The
    // parts' total area must not be zero.
    r.centroidFromBottomM = moment / r.areaM2;
    for (const auto& p : parts)
        r.inertiaM4 += p.inertiaM4 + p.areaM2 * std::pow(p.centroidFromBottomM - r.centroidFromBottomM, 2);
    r.depthM = depth;
    return r;
}

// Signed area, first moment about x = 0 line (y) and second moment about y = 0.
void contour(const std::vector<double>& xy, double& a, double& sy, double& iy)
{
    a = sy = iy = 0.0;
    const size_t n = xy.size() / 2;
    // The modulo joins the last point to the first, so the contour need not repeat its starting
    // point; a repeated one adds nothing.
    for (size_t k = 0; k < n; ++k) {
        const double x0 = xy[2 * k], y0 = xy[2 * k + 1];
        const double x1 = xy[2 * ((k + 1) % n)], y1 = xy[2 * ((k + 1) % n) + 1];
        const double cross = x0 * y1 - x1 * y0;
        a += cross / 2.0;
        sy += (y0 + y1) * cross / 6.0;
        iy += (y0 * y0 + y0 * y1 + y1 * y1) * cross / 12.0;
    }
}
} // namespace

SectionProperties polygonProperties(const std::vector<double>& outline, const std::vector<std::vector<double>>& voids)
{
    SectionProperties p;
    // Fewer than three points enclose nothing, so the properties stay at their defaults.
    if (outline.size() < 6)
        return p;
    double a, sy, iy;
    contour(outline, a, sy, iy);
    // A clockwise contour gives negative sums. Outline and voids are each turned positive by their
    // own sign, so either may run in either direction.
    const double sign = a < 0 ? -1.0 : 1.0;
    double area = std::abs(a), first = sign * sy, second = sign * iy;
    for (const auto& v : voids) {
        if (v.size() < 6)
            continue;
        double va, vsy, viy;
        contour(v, va, vsy, viy);
        const double vs = va < 0 ? -1.0 : 1.0;
        area -= std::abs(va);
        first -= vs * vsy;
        second -= vs * viy;
    }
    double ymin = outline[1], ymax = outline[1];
    for (size_t k = 1; k < outline.size(); k += 2) {
        ymin = std::min(ymin, outline[k]);
        ymax = std::max(ymax, outline[k]);
    }
    const double yc = first / area;
    p.areaM2 = area;
    p.centroidFromBottomM = yc - ymin;
    // The second moment was taken about y = 0, wherever the outline lies, and is moved to the
    // centroid here.
    p.inertiaM4 = second - area * yc * yc;
    p.depthM = ymax - ymin;
    return p;
}

// The slab sits directly on the girder's top. The ratio scales its width, not its thickness, which
// keeps its centroid height right: at 0.125, a 2.4 m slab counts as 0.3 m.
SectionProperties compositeProperties(const SectionProperties& girder, double slabWidthM, double slabThicknessM,
                                      double modularRatio)
{
    return combine({girder, rectangle(slabWidthM * modularRatio, slabThicknessM, girder.depthM)},
                   girder.depthM + slabThicknessM);
}

// Falls linearly between its two limits: 6 ksi (about 41.4 MPa) gives 0.75.
double beta1(double fcMPa)
{
    const double ksi = fcMPa / MPaPerKsi;
    return std::clamp(0.85 - 0.05 * (ksi - 4.0), 0.65, 0.85);
}

PrestressedFlexure prestressedFlexure(double aps, double fpu, double dp, double b, double fc)
{
    constexpr double K = 0.28;
    PrestressedFlexure r;
    const double b1 = beta1(fc);
    // Equilibrium of the compression block with a strand stress that itself falls with c, solved
    // for c in closed form. The width b is taken as constant over the block's depth.
    r.cM = aps * fpu / (0.85 * fc * b1 * b + K * aps * fpu / dp);
    r.fpsMPa = fpu * (1.0 - K * r.cM / dp);
    r.aM = b1 * r.cM;
    r.mnKNm = aps * r.fpsMPa * (dp - r.aM / 2.0) * KNPerMPaM2;
    return r;
}

double concreteShearResistanceKN(double fc, double bv, double dv)
{
    constexpr double Beta = 2.0, CotTheta = 1.0;
    const double root = std::sqrt(fc);
    const double vc = 0.083 * Beta * root * bv * dv * KNPerMPaM2;
    const double vsMin = 0.083 * root * bv * dv * CotTheta * KNPerMPaM2; // Av fy dv cot(theta) / s at the minimum
    // The sum is 0.249 times the root of fc, so the cap governs only below about 1 MPa; at 36 MPa
    // the stresses compared are 1.49 and 9.
    return std::min(vc + vsMin, 0.25 * fc * bv * dv * KNPerMPaM2);
}

SectionProperties PlateGirder::properties() const
{
    const double d = bottomFlangeThickM + webDepthM + topFlangeThickM;
    return combine({rectangle(bottomFlangeWidthM, bottomFlangeThickM, 0.0),
                    rectangle(webThickM, webDepthM, bottomFlangeThickM),
                    rectangle(topFlangeWidthM, topFlangeThickM, bottomFlangeThickM + webDepthM)},
                   d);
}

PlasticMoment compositePlasticMoment(const PlateGirder& g, double fy, double bs, double ts, double fc)
{
    const double ps = 0.85 * fc * bs * ts * KNPerMPaM2;
    const double pc = fy * g.topFlangeWidthM * g.topFlangeThickM * KNPerMPaM2;
    const double pw = fy * g.webDepthM * g.webThickM * KNPerMPaM2;
    const double pt = fy * g.bottomFlangeWidthM * g.bottomFlangeThickM * KNPerMPaM2;
    const double tc = g.topFlangeThickM, d = g.webDepthM, tt = g.bottomFlangeThickM;
    PlasticMoment r;
    // Slab, then flange, then web are tried as the place where compression balances tension; each
    // test keeps y inside its part. With pc, pw, pt of 1000, 3000, 2000 kN and ps of 10000, y is
    // 0.6 ts.
    if (pt + pw + pc <= ps) { // in the slab
        const double y = ts * (pc + pw + pt) / ps;
        const double dc = ts - y + tc / 2.0, dw = ts - y + tc + d / 2.0, dt = ts - y + tc + d + tt / 2.0;
        r.neutralAxisFromSlabTopM = y;
        r.mpKNm = ps * y * y / (2.0 * ts) + pc * dc + pw * dw + pt * dt;
    } else if (pt + pw <= pc + ps) { // in the top flange
        // Measured from the flange's top. With the same steel forces and ps of 4500 kN, y is 0.75
        // tc, leaving 5250 kN on each side.
        const double y = tc / 2.0 * ((pw + pt - ps) / pc + 1.0);
        const double ds = y + ts / 2.0, dw = tc - y + d / 2.0, dt = tc - y + d + tt / 2.0;
        r.neutralAxisFromSlabTopM = ts + y;
        r.mpKNm = pc / (2.0 * tc) * (y * y + (tc - y) * (tc - y)) + ps * ds + pw * dw + pt * dt;
    } else { // in the web
        const double y = d / 2.0 * ((pt - pc - ps) / pw + 1.0);
        const double ds = y + tc + ts / 2.0, dc = y + tc / 2.0, dt = d - y + tt / 2.0;
        r.neutralAxisFromSlabTopM = ts + tc + y;
        r.mpKNm = pw / (2.0 * d) * (y * y + (d - y) * (d - y)) + ps * ds + pc * dc + pt * dt;
    }
    return r;
}

double steelWebShearResistanceKN(const PlateGirder& g, double fy, double e)
{
    constexpr double K = 5.0;
    const double slenderness = g.webDepthM / g.webThickM;
    const double limit = std::sqrt(e * K / fy);
    double c = 1.0;
    // The larger limit is tested first, since a web past it is past the smaller one too. For e of
    // 200000, fy of 345 and slenderness 125, the limits are about 60 and 75, and c is about 0.29.
    if (slenderness > 1.40 * limit)
        c = 1.57 / (slenderness * slenderness) * (e * K / fy);
    else if (slenderness > 1.12 * limit)
        c = 1.12 / slenderness * limit;
    const double vp = 0.58 * fy * g.webDepthM * g.webThickM * KNPerMPaM2;
    return c * vp;
}

} // namespace kvon::GirderLine
