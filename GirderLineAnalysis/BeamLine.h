#pragma once

// A girder line as a beam on point supports: simple spans, or one beam
// continuous over the piers with a constant EI. Influence lines by statics
// for simple spans and by the three-moment equation for a continuous beam
// (any structural analysis text, e.g. Hibbeler, "Structural Analysis", ch. 10).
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

    // A load standing on the section itself: the shear there jumps by the
    // whole unit load, so the ordinate taken is the one just left or just
    // right of the jump (-x/L or 1 - x/L on a simple span).
    enum class Side { Left, Right };

    // Moment (kN·m, sagging positive) and shear (kN, left part's upward
    // resultant) at x for a unit load at p.
    double momentInfluence(double xM, double pM) const;
    double shearInfluence(double xM, double pM, Side atSection = Side::Left) const;

private:
    // The section's span, its place s in it and the load's place u there.
    struct Place {
        int span = 0;
        double length = 0, s = 0, u = 0;
        bool loadInSpan = false;
    };
    Place place(double xM, double pM) const;
    // Support moments for a unit load at p (three-moment equation).
    std::vector<double> supportMoments(double pM) const;
    std::vector<double> m_spans;
    std::vector<double> m_supports;
    bool m_continuous;
};

} // namespace kvon::GirderLine
