#pragma once

// A move triad: a square plane handle between the X and Y arrows and the
// X (red), Y (green) and Z (blue) arrows from the gizmo's position, each a
// part that can be picked and selected. Lengths are in units of the
// gizmo's size, which its owner keeps at the gizmo screen scale: an arrow
// is 3 units long, the plane handle spans 0.6 to 1.4 on x and y.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <array>

namespace kvon {

class TriadGizmo : public Gizmo3D {
public:
    enum PartMask { NoPart = 0, PlanePart = 1, XPart = 2, YPart = 4, ZPart = 8, AllParts = 15 };

    struct Part {
        int mask = NoPart;
        int shape = -1;
        bool selected = false;
        bool IsSelected() const { return selected; }
    };

    // `parts`: the parts to draw, any of PartMask or'ed.
    TriadGizmo(ICanvas* canvas, const LocalCS* localCS, int parts, const Vec3f& position);
    ~TriadGizmo() override;

    int parts() const { return m_parts; }
    // The part a pick names, limited to `mask`; NoPart when it names none.
    int hitPart(const ObjectInfo& info, int mask) const;
    // Null for a part that is not drawn (or not a single part).
    const Part* part(int mask) const;
    // Selects one part and deselects the others; NoPart deselects all.
    void selectPart(int mask);

private:
    int m_parts;
    std::array<Part, 4> m_partList;
};

} // namespace kvon
