#pragma once

// A girder line as a beam on point supports: simple spans, or one beam
// continuous over the piers with a constant EI. Influence lines by statics
// for simple spans and by the three-moment equation for a continuous beam
// (any structural analysis text, e.g. Hibbeler, "Structural Analysis", ch. 10).
// The three-moment equations' matrix depends only on the spans, so it is
// inverted once: a support moment for a load at p is then two products, as
// only the equations of the loaded span's two supports carry a load term.
// Lengths in metres, forces in kN.

#include <vector>

namespace kvon::GirderLine {

class BeamLine {
public:
    BeamLine(std::vector<double> spanLengthsM, bool continuous);

    double lengthM() const { return m_supports.back(); }
    const std::vector<double>& supportsM() const { return m_supports; }
    int spanCount() const { return int(m_spans.size()); }
    bool continuous() const { return m_continuous; }
    // The span holding x (the last one at the far end).
    int spanAt(double xM) const;
    // Where the influence lines of a section at x can be other than zero:
    // its own span on simple spans (both ends, which carry zero), the whole
    // line when continuous.
    double influenceStartM(double xM) const;
    double influenceEndM(double xM) const;

    // A load standing on the section itself: the shear there jumps by the
    // whole unit load, so the ordinate taken is the one just left or just
    // right of the jump (-x/L or 1 - x/L on a simple span).
    enum class Side { Left, Right };

    // Moment (kN·m, sagging positive) and shear (kN, left part's upward
    // resultant) at x for a unit load at p.
    double momentInfluence(double xM, double pM) const;
    double shearInfluence(double xM, double pM, Side atSection = Side::Left) const;

    // The trapezoid sums, over span j's points every step or less (its ends
    // included), of the ordinates at x, for a span j of a continuous line
    // that does not hold x: there the influence line is the support moments'
    // alone, so the sums over the span's load terms, made once, serve every
    // section (a uniform load on that span).
    double momentInfluenceSum(double xM, int span, double stepM) const;
    double shearInfluenceSum(double xM, int span, double stepM) const;

    // Work done on the line so far: influence ordinates computed, and axle
    // placements of moving loads (counted by the live load).
    long long ordinateCount() const { return m_ordinates; }
    long long placementCount() const { return m_placements; }
    void countPlacements(long long placements) const { m_placements += placements; }

private:
    // The section's span, its place s in it and the load's place u there.
    struct Place {
        int span = 0;
        double length = 0, s = 0, u = 0;
        bool loadInSpan = false;
        int loadedSpan = 0;
        double uLoaded = 0; // the load's place in its own span
    };
    Place place(double xM, double pM) const;
    // The load terms of a unit point load u from the left end of a span of
    // length l, in the three-moment equations of its left and right supports.
    static double leftSupportLoadTerm(double l, double u);
    static double rightSupportLoadTerm(double l, double u);
    // The moment (hogging negative) at a support for a unit load at u in
    // span `loaded`.
    double supportMoment(int support, int loaded, double u) const;
    // Its trapezoid sum over span `loaded`'s points every step.
    double supportMomentSum(int support, int loaded, double stepM) const;
    std::vector<double> m_spans;
    std::vector<double> m_supports;
    bool m_continuous;
    // The inverse of the three-moment equations' matrix, over the interior
    // supports, row by row.
    std::vector<double> m_inverse;
    // The trapezoid sums of each span's load terms (left, right support), for m_sumStep.
    mutable double m_sumStep = 0;
    mutable std::vector<double> m_leftTermSums, m_rightTermSums;
    mutable long long m_ordinates = 0;
    mutable long long m_placements = 0;
};

} // namespace kvon::GirderLine
