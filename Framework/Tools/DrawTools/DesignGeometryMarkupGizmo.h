#pragma once

// Draws the elements of a design geometry in the 3-D view as lines on the
// tool's canvas: lines, arcs and spirals each in their colour. Permanent
// graphics are kept as a stack of levels so that the draw tool's undo steps
// back one level; temporary graphics show a geometry being previewed.
// Points are drawn in the tool's local edit frame, into which the geometry's
// model points are moved. Main thread.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>

#include <signals.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class IDesignGeometryDef;
struct MarkupStyle;

class DesignGeometryMarkupGizmo : public Gizmos::PlaygroundSceneGraphicsGizmo {
public:
    // Colour keys of the element kinds.
    enum ColorKey : int { ExtensionLineColor = 0, LineColor = 1, ArcColor = 2, SpiralColor = 3 };

    DesignGeometryMarkupGizmo(std::shared_ptr<const IDesignGeometryDef> geometry, const ClassFeatureID& feature,
                              DrawToolBase* tool, const LocalCS* localCS, int viewVisibility);
    ~DesignGeometryMarkupGizmo() override;

    void Show() override;
    void Hide() override;
    bool isHidden() const { return m_hidden; }
    // Without waiting for calls that run through them.
    void disconnectAll();

    void connectGeometryInitializedSignal(signals::signal<void(std::shared_ptr<const IDesignGeometryDef>)>& signal);
    void onGeometryInitialized(std::shared_ptr<const IDesignGeometryDef> geometry);
    std::shared_ptr<const IDesignGeometryDef> designGeometry() const { return m_geometry; }

    virtual void updateTempGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                                    const std::set<unsigned>& removed) = 0;
    virtual void updatePermanentGraphics(const std::set<unsigned>& added, const std::set<unsigned>& modified,
                                         const std::set<unsigned>& removed) = 0;
    virtual void updatePermanentGraphics() = 0;

    void clearGraphics();
    void clearTempGraphics(const unsigned& element);
    // Drops the current permanent level and shows the one below.
    void undoPermanentGraphics();
    std::size_t permanentLevelCount() const { return m_levels.size(); }
    // Element names drawn now (permanent level on top, then temporary).
    std::vector<std::wstring> drawnElements() const;

    Color elementColor(int key) const;
    // Elements in a warning state are drawn in this colour, wider.
    static Color WarningColor() { return Color(0xFE, 0xFF, 0x32, 0xFF); }
    // The tangents through a PI (back tangent point p0, PI p1, ahead point
    // p2) cut round the PI: each keeps 20 % of its length on a straight
    // run, 50 % at a right angle, up to 80 % as the tangents fold back.
    static std::vector<Vec3d> TrimmedExtensionLine(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2);

    // Picking and selection in an edit gizmo. A click hands the picked
    // element (plan id, profile element number) to each markup; the one
    // that owns it makes it the element for edit. The element under the
    // cursor and the selected one are drawn wider.
    using ElementPick = std::pair<DesignGeom::DesignGeomElementID, unsigned>;
    virtual bool setCurrentElement(const ElementPick&) { return false; }
    virtual void setSelectedElement() {}
    void setSelectedElement(unsigned element);
    void connectMouseOverHorizontalElemSignal(signals::signal<void(DesignGeom::DesignGeomElementID)>& signal);
    void onMouseOverHorizontalElem(const DesignGeom::DesignGeomElementID& id);
    // The profile element under the pointer (its number, 0 for none) is
    // drawn wider, as a plan element is.
    void connectMouseOverVerticalElemSignal(signals::signal<void(std::uint32_t)>& signal);
    void setHighlightedElement(unsigned element);
    // The view's direction shows or hides the markup by its visibility: 0
    // always, 1 from above only, 2 from the side only. A turn or zoom the
    // view reports sets the screen scale and redraws the current level.
    void connectViewChangedSignal(signals::signal<void(DesignGeometryUI::ViewChangeInfo)>& signal);
    virtual void onViewChanged(const DesignGeometryUI::ViewChangeInfo& info);
    unsigned highlightedElement() const { return m_highlighted; }
    unsigned selectedElement() const { return m_selected; }
    // The scale the view reported last, else the tool's gizmo scale at the
    // view's target; 1 without a tool.
    float ComputeScreenScale() const;
    // Redraws the current level in place when the screen scale moved more
    // than 10 % from the one it was drawn at (or was never drawn at one).
    void replaceCurrentShapesIfScaleHasChanged(bool force);
    // The scale the current level was last drawn at; 0 without a level.
    float currentLevelScale() const { return m_levels.empty() ? 0.0f : m_levels.back().scale; }
    // Outline widths per screen scale (20 pixels): 2 pixels plain, about 6
    // marked; 1.5 times that for an element in a warning state.
    static constexpr float PlainWidth = 0.1f;
    static constexpr float MarkedWidth = PlainWidth * 4.0f / 1.4f;

protected:
    // Draws one element again in place in its current level, with the
    // widths of a redraw; false when it is not drawn there.
    virtual bool redrawPermanentElement(unsigned element);
    // Moves a highlight or the selection to `element`, redrawing both ends.
    void mark(unsigned& slot, unsigned element);
    // An update marks only the selected element; a redraw also the one under
    // the cursor.
    float drawWidth(unsigned element, bool warned, float scale) const
    {
        return widthFor(element != 0 && element == m_selected, warned, scale) * m_elementWidthScale;
    }
    float redrawWidth(unsigned element, bool warned, float scale) const
    {
        return widthFor(element != 0 && (element == m_selected || element == m_highlighted), warned, scale)
               * m_elementWidthScale;
    }
    static float widthFor(bool marked, bool warned, float scale)
    {
        return (marked ? MarkedWidth : PlainWidth) * (warned ? 1.5f : 1.0f) * scale;
    }
    // Takes the overrides the table names, by colour key.
    void applyColorOverrides(const std::map<std::wstring, Color>& overrides,
                             const std::map<std::wstring, int>& names);
    // The colours of this kind of markup: the defaults, then those of
    // `overrides` that it names. The base sets the defaults only.
    virtual void initColors(const std::map<std::wstring, Color>& overrides);
    // The markup style given for this kind; the base takes none.
    virtual void initMarkupStyle(const MarkupStyle*) {}
    // initColors, then initMarkupStyle, then the lines' style (a copy of
    // `style`, or of a default one, a hundredth of a metre higher and in a
    // solid centre-line stroke), holding the one lock all markup gizmos share
    // for the whole run (released also on an exception), so that no two
    // gizmos set up their colours and styles at once.
    virtual void initStyles(const MarkupStyle* style, const std::map<std::wstring, Color>& overrides);
    void initDefaultColors();

    // One drawn shape: its name in the gizmo and what it was drawn from, so
    // that it can be drawn again in place.
    struct Shape {
        std::wstring name;
        std::vector<Vec3d> points;
        int colorKey = LineColor;
        bool warned = false;
        float width = 0.0f; // as last drawn
    };
    // A level's shapes by element key. A level made from the one below
    // shares the shapes it did not redraw.
    // Its scale is the screen scale it was last drawn at; 0 for none.
    struct Level : std::map<unsigned, Shape> {
        float scale = 0.0f;
    };
    // Draws one element's points (local frame) under a name kept per level.
    // With `reuse`, a shape of the element drawn there the same way moves
    // into the level instead of being drawn again.
    void drawElement(Level& level, const std::wstring& prefix, unsigned element, const std::vector<Vec3d>& points,
                     int colorKey, float width, bool warned = false, Level* reuse = nullptr);
    // In place: the shape keeps its id and whether it is shown.
    void redrawShape(Shape& shape, float width);
    // A whole rebuild: drops every level but the current one, which it
    // answers (empty without a level) for drawElement to reuse; the shapes
    // left in it afterwards go with removeUnused.
    Level takeLevelsForRebuild();
    void removeUnused(Level& reuse);
    // Removes the level's shapes that no other level holds.
    void removeLevel(Level& level);
    // Clears the temporary graphics and the current permanent level (made
    // when there is none) for a whole redraw; answers that level.
    Level& restartCurrentLevel();
    void showLevel(const Level& level, bool shown);

    // Each shape added or removed reaches the layer at once, but every such
    // change also rebuilds all the gizmo's shapes: a level of n elements
    // redrawn in a batch costs one rebuild instead of n.
    class UpdateBatch {
    public:
        explicit UpdateBatch(DesignGeometryMarkupGizmo& gizmo) : m_gizmo(gizmo) { m_gizmo.beginUpdate(); }
        ~UpdateBatch() { m_gizmo.endUpdate(); }
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;

    private:
        DesignGeometryMarkupGizmo& m_gizmo;
    };

    std::vector<Level> m_levels;
    Level m_temporary;
    std::shared_ptr<const IDesignGeometryDef> m_geometry;
    ClassFeatureID m_feature;
    std::map<int, Color> m_colors;
    int m_viewVisibility = 0;
    bool m_hidden = true;
    // Permanent shapes hidden while temporary ones stand for them.
    std::set<std::wstring> m_hiddenShapes;
    std::size_t m_levelSerial = 0;
    unsigned m_highlighted = 0;
    unsigned m_selected = 0;
    // Set from the view's reports; 0 for none.
    float m_screenScaleOverride = 0.0f;
    // Widens the elements' outlines (a markup style's ScaleX); extension
    // lines keep theirs.
    float m_elementWidthScale = 1.0f;
    // What every element and extension line is drawn with, in its own colour.
    std::unique_ptr<MarkupStyle> m_lineStyle;
    signals::connections m_connections;
};

} // namespace kvon
