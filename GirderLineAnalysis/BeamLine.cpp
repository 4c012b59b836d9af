/*
 * Computes moment and shear influence ordinates by adding two parts: the simple-span value when
 * load and section share a span, and the straight line between the support moments when the beam
 * is continuous. The constructor inverts the support moment equations once, and supportMoment then
 * only multiplies one row by the load terms. The sum functions follow the same path with load
 * terms already added up over a span, kept for the last step used.
 */
#include "BeamLine.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

// The span count is read from m_spans because the argument has been moved from by then. A single
// span counts as simple even if continuous is asked for.
BeamLine::BeamLine(std::vector<double> spanLengthsM, bool continuous)
    : m_spans(std::move(spanLengthsM)), m_continuous(continuous && m_spans.size() > 1)
{
    m_supports.push_back(0.0);
    for (double l : m_spans)
        m_supports.push_back(m_supports.back() + l);
    if (!m_continuous)
        return;
    // Unknowns: the m = n-1 interior support moments (hogging negative). For
    // supports i-1, i, i+1: L1 M(i-1) + 2 (L1 + L2) M(i) + L2 M(i+1) =
    // -6 (A1 a1 / L1 + A2 b2 / L2). The tridiagonal matrix is factored once
    // (Thomas algorithm) and solved for each unit right-hand side.
    const size_t m = m_spans.size() - 1;
    // Spans of 20, 30 and 20 m give b = {100, 100} and an off-diagonal of 30, so w[1] = 0.3 and
    // b[1] becomes 91. With positive lengths the diagonal outweighs its neighbours, so no pivoting
    // is needed.
    std::vector<double> a(m), b(m), c(m);
    for (size_t k = 0; k < m; ++k) {
        a[k] = m_spans[k];
        b[k] = 2.0 * (m_spans[k] + m_spans[k + 1]);
        c[k] = m_spans[k + 1];
    }
    std::vector<double> w(m, 0.0);
    for (size_t k = 1; k < m; ++k) {
        w[k] = a[k] / b[k - 1];
        b[k] -= w[k] * c[k - 1];
    }
    m_inverse.assign(m * m, 0.0);
    std::vector<double> d(m), x(m);
    for (size_t column = 0; column < m; ++column) {
        for (size_t k = 0; k < m; ++k)
            d[k] = k == column ? 1.0 : 0.0;
        for (size_t k = 1; k < m; ++k)
            d[k] -= w[k] * d[k - 1];
        x[m - 1] = d[m - 1] / b[m - 1];
        for (size_t k = m - 1; k-- > 0;)
            x[k] = (d[k] - c[k] * x[k + 1]) / b[k];
        for (size_t k = 0; k < m; ++k)
            m_inverse[k * m + column] = x[k];
    }
}

// A point on a pier belongs to the span on its right: with supports at 0, 20 and 50, x = 20 gives
// span 1. The min keeps x = 50 in span 1 as well.
int BeamLine::spanAt(double xM) const
{
    // The first span whose right end lies beyond x.
    const auto end = std::upper_bound(m_supports.begin() + 1, m_supports.end(), xM);
    return std::min(int(end - (m_supports.begin() + 1)), spanCount() - 1);
}

double BeamLine::influenceStartM(double xM) const
{
    return m_continuous ? 0.0 : m_supports[size_t(spanAt(xM))];
}

double BeamLine::influenceEndM(double xM) const
{
    return m_continuous ? lengthM() : m_supports[size_t(spanAt(xM)) + 1];
}

// Uses the distance v from the far end. For l = 20 and u = 5 it gives -15 (400 - 225) / 20 =
// -131.25, and the right term -93.75. Both terms are zero when the load stands on either support.
double BeamLine::leftSupportLoadTerm(double l, double u)
{
    const double v = l - u;
    return -v * (l * l - v * v) / l;
}

double BeamLine::rightSupportLoadTerm(double l, double u) { return -u * (l * l - u * u) / l; }

// Supports count from 0 at the left end, so row support-1 belongs to an interior support. The end
// supports carry no moment and give 0, which lets callers ask for both supports of an end span.
// Two 20 m spans with the load at the middle of the first give -150 / 80 = -1.875.
double BeamLine::supportMoment(int support, int loaded, double u) const
{
    const int m = spanCount() - 1;
    if (!m_continuous || support <= 0 || support > m)
        return 0.0;
    const double l = m_spans[size_t(loaded)];
    // Row of the support's equation; the loaded span's supports are the
    // equations loaded-1 (its left) and loaded (its right).
    const double* row = &m_inverse[size_t(support - 1) * size_t(m)];
    double moment = 0.0;
    if (loaded >= 1)
        moment += row[loaded - 1] * leftSupportLoadTerm(l, u);
    if (loaded < m)
        moment += row[loaded] * rightSupportLoadTerm(l, u);
    return moment;
}

double BeamLine::supportMomentSum(int support, int loaded, double stepM) const
{
    const int m = spanCount() - 1;
    if (!m_continuous || support <= 0 || support > m)
        return 0.0;
    // m_sumStep starts at 0, so the first positive step fills the sums for all spans; a different
    // step later replaces them.
    if (m_sumStep != stepM) {
        m_sumStep = stepM;
        m_leftTermSums.assign(m_spans.size(), 0.0);
        m_rightTermSums.assign(m_spans.size(), 0.0);
        for (size_t j = 0; j < m_spans.size(); ++j) {
            // The points a uniform load's trapezoids take over the span.
            const double a = m_supports[j], e = m_supports[j + 1], l = m_spans[j];
            // Rounding up keeps the spacing at or below the step: 20 m at a step of 3 gives 7
            // intervals of about 2.86 m.
            const int n = std::max(1, int(std::ceil((e - a) / stepM)));
            const double h = (e - a) / n;
            for (int k = 0; k <= n; ++k) {
                // The far end belongs to the next span, whose terms are zero there.
                if (k == n && j + 1 < m_spans.size())
                    continue;
                const double u = std::clamp((k == n ? e : a + k * h) - a, 0.0, l);
                const double weight = (k == 0 || k == n ? 0.5 : 1.0) * h;
                m_leftTermSums[j] += weight * leftSupportLoadTerm(l, u);
                m_rightTermSums[j] += weight * rightSupportLoadTerm(l, u);
                ++m_ordinates;
            }
        }
    }
    const double* row = &m_inverse[size_t(support - 1) * size_t(m)];
    double sum = 0.0;
    if (loaded >= 1)
        sum += row[loaded - 1] * m_leftTermSums[size_t(loaded)];
    if (loaded < m)
        sum += row[loaded] * m_rightTermSums[size_t(loaded)];
    return sum;
}

// The support moments vary linearly along the section's span, so a section 5 m into 20 m takes 3/4
// of the left sum and 1/4 of the right.
double BeamLine::momentInfluenceSum(double xM, int span, double stepM) const
{
    const int i = spanAt(xM);
    const double l = m_spans[size_t(i)], s = std::clamp(xM - m_supports[size_t(i)], 0.0, l);
    return supportMomentSum(i, span, stepM) * (l - s) / l + supportMomentSum(i + 1, span, stepM) * s / l;
}

double BeamLine::shearInfluenceSum(double xM, int span, double stepM) const
{
    const int i = spanAt(xM);
    const double l = m_spans[size_t(i)];
    // A straight moment line has one slope, so this shear is the same at every section of the
    // span.
    return (supportMomentSum(i + 1, span, stepM) - supportMomentSum(i, span, stepM)) / l;
}

BeamLine::Place BeamLine::place(double xM, double pM) const
{
    Place at;
    at.span = spanAt(xM);
    const double x0 = m_supports[size_t(at.span)];
    at.length = m_spans[size_t(at.span)];
    at.s = std::clamp(xM - x0, 0.0, at.length);
    at.loadedSpan = spanAt(pM);
    at.loadInSpan = at.loadedSpan == at.span;
    // Meaningful only when loadInSpan is set; otherwise it is merely clamped to an end, and
    // uLoaded holds the load's real place.
    at.u = std::clamp(pM - x0, 0.0, at.length);
    const double loadedLength = m_spans[size_t(at.loadedSpan)];
    at.uLoaded = std::clamp(pM - m_supports[size_t(at.loadedSpan)], 0.0, loadedLength); // from its left end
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
        // The two branches meet at s = u. For l = 20 and s = 5, a load at u = 10 gives 2.5. On two
        // continuous 20 m spans the pier's -1.875 then adds -1.875 * 5 / 20, leaving about 2.03.
        moment = s <= u ? s * (l - u) / l : u * (l - s) / l;
    }
    if (m_continuous)
        moment += supportMoment(i, at.loadedSpan, at.uLoaded) * (l - s) / l
                  + supportMoment(i + 1, at.loadedSpan, at.uLoaded) * s / l;
    ++m_ordinates;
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
        // Only a load exactly on the section looks at the side: with l = 20 and s = u = 5, Left
        // gives -0.25 and Right 0.75.
        const bool right = u > s || (u == s && atSection == Side::Right);
        shear = right ? (l - u) / l : -u / l;
    }
    if (m_continuous)
        shear += (supportMoment(i + 1, at.loadedSpan, at.uLoaded) - supportMoment(i, at.loadedSpan, at.uLoaded)) / l;
    ++m_ordinates;
    return shear;
}

} // namespace kvon::GirderLine
