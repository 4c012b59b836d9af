/*
 * Finds the top surface of an assembly's cross section by sweeping it from left to right. The
 * outline corners cut the section into intervals; in each one the highest part wins, and its top
 * joins a chain, with a vertical face added wherever two neighbouring tops differ in height. The
 * finished chain is then dealt out to the left and right lists. The parts are only read, and
 * nothing is kept between calls.
 */
#include "AssemblyCrossSection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrex::api::ComponentModel {

namespace {

constexpr double csfTolerance = 1e-9;

// The part's top over (a, b): of the outline's edges spanning the whole
// interval, the one highest at its middle, evaluated at both ends. False
// when no edge spans it (the part does not cover the interval).
bool csfTopOver(const CrossSectionPart& part, double a, double b, double& ya, double& yb, double& middle)
{
    const double m = 0.5 * (a + b);
    bool found = false;
    middle = -std::numeric_limits<double>::infinity();
    const size_t n = part.outline.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p = part.outline[i];
        const auto& q = part.outline[(i + 1) % n];
        const double x0 = std::min(p.first, q.first), x1 = std::max(p.first, q.first);
        // Near-vertical edges have to be dropped here because the slope below divides by the
        // edge's run. Their height still shows up as the step between two intervals.
        if (x1 - x0 <= csfTolerance || a < x0 - csfTolerance || b > x1 + csfTolerance)
            continue;
        const auto at = [&](double x) { return p.second + (q.second - p.second) * (x - p.first) / (q.first - p.first); };
        const double y = at(m);
        if (y > middle) {
            middle = y;
            ya = at(a);
            yb = at(b);
            found = true;
        }
    }
    return found;
}

int csfKind(const CrossSectionPart& part)
{
    const std::wstring& id = part.definitionId;
    // The order of the tests matters: an id holding both "Curb" and "Lane" counts as a gutter. The
    // match is case-sensitive.
    if (id.find(L"Curb") != std::wstring::npos || id.find(L"Gutter") != std::wstring::npos)
        return FaceKind_Gutter;
    if (id.find(L"Lane") != std::wstring::npos || id.find(L"Shoulder") != std::wstring::npos)
        return FaceKind_Pavement;
    return FaceKind_Surface;
}

bool csfSamePoint(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    return std::fabs(a.first - b.first) <= csfTolerance && std::fabs(a.second - b.second) <= csfTolerance;
}

} // namespace

bool AssemblyCrossSection::getFacesAboveGround(std::vector<Segment>& left, std::vector<Segment>& right) const
{
    left.clear();
    right.clear();
    if (parts.empty())
        return false;
    // Every outline corner, and the centreline, bounds an interval over
    // which one component is on top.
    std::vector<double> xs{0.0};
    for (const CrossSectionPart& part : parts)
        for (const auto& point : part.outline)
            xs.push_back(point.first);
    std::sort(xs.begin(), xs.end());
    // Needs the sorted order, as unique only compares neighbours. Corners shared by touching
    // components collapse to one bound, so no sliver intervals arise from rounding.
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a <= csfTolerance; }), xs.end());

    // The surface from the left edge to the right edge.
    std::vector<Segment> chain;
    // Extends the last face instead of adding one when both belong to the same component and run
    // on in a straight line: (0, 0)-(1, -0.02) and (1, -0.02)-(3, -0.06) have a cross product of 0
    // and become (0, 0)-(3, -0.06). The positive dot product keeps a face from folding back on
    // itself.
    const auto add = [&chain](const Segment& face) {
        if (!chain.empty()) {
            Segment& last = chain.back();
            const double dx1 = last.end.first - last.start.first, dy1 = last.end.second - last.start.second;
            const double dx2 = face.end.first - face.start.first, dy2 = face.end.second - face.start.second;
            if (last.componentIndex == face.componentIndex && csfSamePoint(last.end, face.start)
                && std::fabs(dx1 * dy2 - dy1 * dx2) <= 1e-12 && dx1 * dx2 + dy1 * dy2 > 0.0) {
                last.end = face.end;
                return;
            }
        }
        chain.push_back(face);
    };
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs[i], b = xs[i + 1];
        int top = -1;
        double ya = 0.0, yb = 0.0, best = -std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < parts.size(); ++k) {
            double pa = 0.0, pb = 0.0, middle = 0.0;
            // A part must be higher by more than the tolerance to take over, so of two level tops
            // the earlier part keeps the interval.
            if (csfTopOver(parts[k], a, b, pa, pb, middle) && middle > best + csfTolerance) {
                best = middle;
                ya = pa;
                yb = pb;
                top = static_cast<int>(k);
            }
        }
        // A gap between components adds no face. The chain then ends short of the next interval,
        // so no step is drawn across the gap either.
        if (top < 0)
            continue;
        // A step between two tops (a curb's face) belongs to the higher one.
        if (!chain.empty() && std::fabs(chain.back().end.first - a) <= csfTolerance
            && std::fabs(chain.back().end.second - ya) > csfTolerance) {
            // With a lane ending at height -0.07 and a curb starting at 0.08, ya is the greater
            // and the curb owns the face. On a step down, the part just left owns it.
            const int owner = ya > chain.back().end.second ? top : chain.back().componentIndex;
            add({chain.back().end, {a, ya}, csfKind(parts[owner]), owner});
        }
        add({{a, ya}, {b, yb}, csfKind(parts[top]), top});
    }
    for (const Segment& face : chain) {
        // Chain faces run left to right, so a left one is turned round to start nearer the
        // centreline. A vertical face on the centreline itself counts as left.
        if (std::max(face.start.first, face.end.first) <= csfTolerance)
            left.push_back({face.end, face.start, face.kind, face.componentIndex});
        else
            right.push_back(face);
    }
    return !chain.empty();
}

} // namespace vrex::api::ComponentModel
