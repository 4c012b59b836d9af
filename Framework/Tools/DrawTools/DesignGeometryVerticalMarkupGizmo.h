#pragma once

// The vertical profile of a design geometry in the 3-D view: the alignment
// where the profile covers it, at the profile's elevations, grades and
// vertical curves each in their colour. It is redrawn whole only; changes
// announced by element do not reach it.

#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>

namespace kvon {

class DesignGeometryVerticalMarkupGizmo : public DesignGeometryMarkupGizmo {
public:
    // `overrides` by colour name: "UnselectedVerticalLine" for grades,
    // "UnselectedVerticalArc" for curves, "GeometryExtentionLines".
    DesignGeometryVerticalMarkupGizmo(std::shared_ptr<const IDesignGeometryDef> geometry,
                                      const ClassFeatureID& feature, DrawToolBase* tool, const LocalCS* localCS,
                                      int viewVisibility, const std::map<std::wstring, Color>& overrides);
    ~DesignGeometryVerticalMarkupGizmo() override;

    bool setCurrentElement(const std::pair<DesignGeom::DesignGeomElementID, unsigned>&) override { return false; }
    void updateTempGraphics(const std::set<unsigned>&, const std::set<unsigned>&, const std::set<unsigned>&) override {}
    void updatePermanentGraphics(const std::set<unsigned>&, const std::set<unsigned>&,
                                 const std::set<unsigned>&) override
    {
    }
    void updatePermanentGraphics() override;

protected:
    void setSelectedElement() override {}
    void initColors(const std::map<std::wstring, Color>& overrides) override;

private:
    // Level keys of the PVIs' tangent lines, past any element's.
    static constexpr unsigned PviTangentKey = 10000;

    const LocalCS* m_localCS;
};

} // namespace kvon
