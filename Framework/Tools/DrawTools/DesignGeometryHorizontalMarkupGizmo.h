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

    // A previewed alignment (the geometry's own frame) as temporary graphics.
    void drawPreview(const DesignGeom::HAlignment& preview);

    // A plan element makes it the element for edit; anything else, or a
    // hidden markup, clears that element.
    bool setCurrentElement(const ElementPick& pick) override;
    // Follows the element for edit of the design-geometry state.
    void setSelectedElement() override;

protected:
    bool redrawPermanentElement(unsigned element) override;

private:
    // What the current permanent level drew for one element, by element id.
    // Level keys of the extension lines, past any element's.
    static constexpr unsigned ExtensionLineKey = 100000;
    struct Drawn {
        unsigned slot = 0;
        std::vector<Vec3d> points;
        int colorKey = LineColor;
    };

    void drawAlignment(Level& level, const std::wstring& prefix, const DesignGeom::HAlignment& alignment,
                       std::map<unsigned, Drawn>* record);

    const LocalCS* m_localCS;
    std::map<unsigned, Drawn> m_drawn;
    std::wstring m_drawnPrefix;
};

} // namespace kvon
