#include "BeamLine.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

BeamLine::BeamLine(std::vector<double> spanLengthsM, bool continuous)
    : m_spans(std::move(spanLengthsM)), m_continuous(continuous && m_spans.size() > 1)
{
    m_supports.push_back(0.0);
    for (double l : m_spans)
        m_supports.push_back(m_supports.back() + l);
}

int BeamLine::spanAt(double xM) const
{
    for (int i = 0; i + 1 < int(m_supports.size()); ++i)
        if (xM < m_supports[size_t(i) + 1])
            return i;
    return spanCount() - 1;
}

std::vector<double> BeamLine::supportMoments(double pM) const
{
    const size_t n = m_spans.size();
    std::vector<double> moments(n + 1, 0.0);
    if (!m_continuous)
        return moments;
    // Unknowns: the n-1 interior support moments (hogging negative). For
    // supports i-1, i, i+1: L1 M(i-1) + 2 (L1 + L2) M(i) + L2 M(i+1) =
    // -6 (A1 a1 / L1 + A2 b2 / L2), with the load terms of a point load.
    const size_t m = n - 1;
    std::vector<double> a(m, 0.0), b(m, 0.0), c(m, 0.0), d(m, 0.0);
    const int loaded = spanAt(pM);
    const double l = m_spans[size_t(loaded)];
    const double u = std::clamp(pM - m_supports[size_t(loaded)], 0.0, l); // from the span's left end
    const double v = l - u;
    for (size_t k = 0; k < m; ++k) {
        const double l1 = m_spans[k], l2 = m_spans[k + 1];
        a[k] = l1;
        b[k] = 2.0 * (l1 + l2);
        c[k] = l2;
        double rhs = 0.0;
        if (int(k) == loaded) // load in the span left of support k+1
            rhs -= u * (l * l - u * u) / l;
        if (int(k) + 1 == loaded) // load in the span right of support k+1
            rhs -= v * (l * l - v * v) / l;
        d[k] = rhs;
    }
    // Thomas algorithm.
    for (size_t k = 1; k < m; ++k) {
        const double w = a[k] / b[k - 1];
        b[k] -= w * c[k - 1];
        d[k] -= w * d[k - 1];
    }
    std::vector<double> x(m, 0.0);
    x[m - 1] = d[m - 1] / b[m - 1];
    for (size_t k = m - 1; k-- > 0;)
        x[k] = (d[k] - c[k] * x[k + 1]) / b[k];
    for (size_t k = 0; k < m; ++k)
        moments[k + 1] = x[k];
    return moments;
}

BeamLine::Place BeamLine::place(double xM, double pM) const
{
    Place at;
    at.span = spanAt(xM);
    const double x0 = m_supports[size_t(at.span)];
    at.length = m_spans[size_t(at.span)];
    at.s = std::clamp(xM - x0, 0.0, at.length);
    at.loadInSpan = spanAt(pM) == at.span;
    at.u = std::clamp(pM - x0, 0.0, at.length);
    return at;
}

double BeamLine::momentInfluence(double xM, double pM) const
{
    const Place at = place(xM, pM);
    const int i = at.span;
    const double l = at.length, s = at.s;
    double moment = 0.0;
    if (at.loadInSpan) {
        const double u = at.u;
        moment = s <= u ? s * (l - u) / l : u * (l - s) / l;
    }
    if (m_continuous) {
        const auto sm = supportMoments(pM);
        moment += sm[size_t(i)] * (l - s) / l + sm[size_t(i) + 1] * s / l;
    }
    return moment;
}

double BeamLine::shearInfluence(double xM, double pM, Side atSection) const
{
    const Place at = place(xM, pM);
    const int i = at.span;
    const double l = at.length, s = at.s;
    double shear = 0.0;
    if (at.loadInSpan) {
        const double u = at.u;
        const bool right = u > s || (u == s && atSection == Side::Right);
        shear = right ? (l - u) / l : -u / l;
    }
    if (m_continuous) {
        const auto sm = supportMoments(pM);
        shear += (sm[size_t(i) + 1] - sm[size_t(i)]) / l;
    }
    return shear;
}

} // namespace kvon::GirderLine
