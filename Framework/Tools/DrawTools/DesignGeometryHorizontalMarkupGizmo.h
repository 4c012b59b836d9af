#pragma once

// The plan alignment of a design geometry: every horizontal element drawn
// from its tessellation; a preview alignment drawn as temporary graphics.

#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>

namespace kvon {

namespace DesignGeom {
class HAlignment;
}

class DesignGeometryHorizontalMarkupGizmo : public DesignGeometryMarkupGizmo {
public:
    // `overrides` by colour name: "Line", "Arc", "Spiral".
    DesignGeometryHorizontalMarkupGizmo(std::shared_ptr<const IDesignGeometryDef> geometry,
                                        const ClassFeatureID& feature, DrawToolBase* tool, const LocalCS* localCS,
                                        int viewVisibility, const std::map<std::wstring, Color>& overrides);
    ~DesignGeometryHorizontalMarkupGizmo() override;

    // The sets are not needed to redraw what is small: everything is drawn.
    void updateTempGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                            const std::set<unsigned>& removed) override;
    void updatePermanentGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                                 const std::set<unsigned>& removed) override;
    void updatePermanentGraphics() override;
    // The plan markup marks no current or selected element.
    bool setCurrentElement(const std::pair<DesignGeom::DesignGeomElementID, unsigned>&) override { return false; }

    // A previewed alignment (the geometry's own frame) as temporary graphics.
    void drawPreview(const DesignGeom::HAlignment& preview);

protected:
    void setSelectedElement() override {}

private:
    void drawAlignment(Level& level, const std::wstring& prefix, const DesignGeom::HAlignment& alignment);

    const LocalCS* m_localCS;
};

} // namespace kvon
