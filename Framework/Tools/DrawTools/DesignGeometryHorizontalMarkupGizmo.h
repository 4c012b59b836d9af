#pragma once

// The plan alignment of a design geometry: every horizontal element drawn
// from its tessellation; a preview alignment drawn as temporary graphics.

#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>

#include <Styles/LinearFeatureStyle.h>

#include <optional>

namespace kvon {

namespace DesignGeom {
class HAlignment;
class HCurve;
} // namespace DesignGeom
namespace DesignGeometry {
class FeaturePropertyUiHandlerMgr;
}

class DesignGeometryHorizontalMarkupGizmo : public DesignGeometryMarkupGizmo {
public:
    // `overrides` by colour name: "UnselectedHorizontalLine", "...Arc",
    // "...Spiral", "GeometryExtentionLines". With a UI handler manager,
    // elements it reports in a warning state are drawn yellow and wider.
    // A markup style (kept as a copy) widens the elements by its ScaleX.
    DesignGeometryHorizontalMarkupGizmo(std::shared_ptr<const IDesignGeometryDef> geometry,
                                        const ClassFeatureID& feature, DrawToolBase* tool, const LocalCS* localCS,
                                        int viewVisibility, const std::map<std::wstring, Color>& overrides,
                                        std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> uiManager = nullptr,
                                        const MarkupStyle* style = nullptr);
    ~DesignGeometryHorizontalMarkupGizmo() override;

    // By element id. While an edit runs, the temporary graphics draw the
    // added and modified elements and hide their permanent shapes; a
    // committed change draws them into a new permanent level, which the
    // draw tool's undo drops again.
    void updateTempGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                            const std::set<unsigned>& removed) override;
    void updatePermanentGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                                 const std::set<unsigned>& removed) override;
    // A whole redraw into one level.
    void updatePermanentGraphics() override;
    void Hide() override;

    // A previewed alignment (the geometry's own frame) as temporary graphics.
    void drawPreview(const DesignGeom::HAlignment& preview);
    // Null when none was given.
    const MarkupStyle* markupStyle() const { return m_markupStyle ? &*m_markupStyle : nullptr; }

    // A plan element makes it the element for edit; anything else, or a
    // hidden markup, clears that element.
    bool setCurrentElement(const ElementPick& pick) override;
    // Follows the element for edit of the design-geometry state.
    void setSelectedElement() override;
    using DesignGeometryMarkupGizmo::setSelectedElement;

protected:
    void initColors(const std::map<std::wstring, Color>& overrides) override;
    void initMarkupStyle(const MarkupStyle* style) override;
    virtual bool isElementWarned(const DesignGeom::HCurve& element) const;

private:
    // Level keys of the extension lines, past any element's.
    static constexpr unsigned ExtensionLineKey = 100000;

    // Draws the alignment's elements (all, or those whose ids are given)
    // and the tangent lines at their PIs.
    void drawAlignment(Level& level, const std::wstring& prefix, const DesignGeom::HAlignment& alignment,
                       float scale, const std::set<unsigned>* only = nullptr, Level* reuse = nullptr);
    std::wstring nextPrefix(const wchar_t* kind);
    void showHiddenShapes();

    const LocalCS* m_localCS;
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> m_uiManager;
    std::optional<MarkupStyle> m_markupStyle;
};

} // namespace kvon
