#pragma once

// Draws the elements of a design geometry in the 3-D view as lines on the
// tool's canvas: lines, arcs and spirals each in their colour. Permanent
// graphics are kept as a stack of levels so that the draw tool's undo steps
// back one level; temporary graphics show a geometry being previewed.
// Points are drawn in the tool's local edit frame, into which the geometry's
// model points are moved. Main thread.

#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>

#include <signals.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class IDesignGeometryDef;

class DesignGeometryMarkupGizmo : public Gizmos::PlaygroundSceneGraphicsGizmo {
public:
    // Colour keys of the element kinds.
    enum ColorKey : int { LineColor = 1, ArcColor = 2, SpiralColor = 3 };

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
    // The element the pointer is on; false when it is not shown as such.
    virtual bool setCurrentElement(const std::pair<DesignGeom::DesignGeomElementID, unsigned>& element) = 0;

    void clearGraphics();
    void clearTempGraphics(const unsigned& element);
    // Drops the current permanent level and shows the one below.
    void undoPermanentGraphics();
    std::size_t permanentLevelCount() const { return m_levels.size(); }
    // Element names drawn now (permanent level on top, then temporary).
    std::vector<std::wstring> drawnElements() const;

    Color elementColor(int key) const;
    void setColorOverrides(const std::map<std::wstring, Color>& overrides);

protected:
    virtual void setSelectedElement() = 0;

    using Level = std::map<unsigned, std::wstring>;
    // Draws one element's points (local frame) under a name kept per level.
    void drawElement(Level& level, const std::wstring& prefix, unsigned element, const std::vector<Vec3d>& points,
                     int colorKey);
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
    std::size_t m_levelSerial = 0;
    signals::connections m_connections;
};

} // namespace kvon
