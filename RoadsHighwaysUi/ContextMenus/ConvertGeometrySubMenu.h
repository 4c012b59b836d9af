#pragma once

// "Convert Geometry" of the road menu: the PI of the selected element or
// grip becomes a plain curve, a spiral-curve-spiral or none. A conversion
// changes a copy of the alignment and, when that worked, replaces the
// alignment and ends the edit (one undo step); a refused one tells the user
// and changes nothing. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

#include <set>

namespace kvon {

class ConvertGeometrySubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    // Option 1 in `disabled` disables the spiral-curve-spiral.
    ConvertGeometrySubMenu(std::shared_ptr<IDesignGeometryDef> geometry, NavToolBase* tool, std::set<int> disabled);
    ~ConvertGeometrySubMenu() override;

    // The three options, for the selection given to the sub-menu; 3, or 0
    // without an element id.
    unsigned getElementMenus(const Dom& selection) override;
    unsigned getGripMenus(const Dom& selection) override;

    // Each true when the PI has that geometry now (also when it had it).
    bool onConvertToCurve();
    bool onConvertToSCS();
    bool onConvertToNone();
    // A point grip between two elements converts only between tangents.
    bool canConvertAtGrip() const;

private:
    unsigned addOptions(bool grip);
    // The PI the selection names; -1 for none.
    int selectedVertex() const;
    // The radius a new curve at the vertex starts from; 0 when none fits
    // or no road is active.
    double curveRadius(const DesignGeom::HAlignment& scratch, std::size_t vertex,
                       DesignGeom::CurveValues& defaults) const;
    bool commit(const DesignGeom::HAlignment& changed);
    // The selected PI and a copy of the alignment without its curve, with
    // the radius a new one takes; Done when the PI has the wanted curve.
    enum class Start { Refused, Done, Go };
    Start startConversion(DesignGeom::HPIType wanted, DesignGeom::HAlignment& scratch, std::size_t& vertex,
                          DesignGeom::CurveValues& values) const;

    std::set<int> m_disabled;
};

} // namespace kvon
