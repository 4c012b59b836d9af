#pragma once

// A measured polyline in the view: a thin line along each segment, an
// optional arrowhead cone at either end, a length label on every segment of
// non-zero length and, from three points on, a "Total: " label over the
// whole path. It keeps its own copy of the data it was given, so the tool
// may go on changing its own. Points are local coordinates of the gizmo's
// frame; labels stand in world coordinates.
//
// Main thread only.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <memory>
#include <vector>

namespace kvon {

class PolylineMeasurementData;

class PathGizmo : public Gizmo3D {
public:
    struct SymbolConfig {
        float size = 0.0f; // 0 or less: no symbol
        Color color;
    };

    PathGizmo(ICanvas* canvas, const LocalCS* localCS, const std::shared_ptr<const PolylineMeasurementData>& data,
              const SymbolConfig& startSymbol, const SymbolConfig& endSymbol, const AnnoConfig& segmentLabel,
              const AnnoConfig& totalLabel);
    ~PathGizmo() override;

    void Show() override;
    void Hide() override;

    // Null: nothing. Otherwise keeps a copy and rebuilds shapes and labels.
    virtual void update(const std::shared_ptr<const PolylineMeasurementData>& data);
    // Rewrites the texts (display units changed).
    virtual void updateLabelsText();
    virtual void updateLabelsPos();

    const std::shared_ptr<const PolylineMeasurementData>& data() const { return m_data; }
    AnnoID totalLabel() const { return m_totalLabel; }
    const std::vector<AnnoID>& segmentLabels() const { return m_segmentLabels; }
    bool labelsShown() const { return m_labelsShown; }
    // The canvas's labels; null on a canvas without.
    AnnoAPI* annoAPI() const;

    // The gizmo of the distance and path tools: no symbol at the start, an
    // arrowhead of 0.4 at the end, labels above their lines.
    static PathGizmo* CreateDistanceGizmo(ICanvas* canvas, const LocalCS* localCS,
                                          const std::shared_ptr<const PolylineMeasurementData>& data);
    // The label configurations of the measuring gizmos: alignment mode 2,
    // scalar argument 0 ("segment label") or 30 ("end label").
    static AnnoConfig SegmentLabelConfig();
    static AnnoConfig EndLabelConfig();

    // The cone of an end symbol: from T - size * D/|D| to the tip T, radius
    // size / 4; none for size 0 or less or a point or direction that is not
    // finite.
    static std::shared_ptr<SceneGraph> symbolScene(const SymbolConfig& symbol, const Vec3f& tip, const Vec3f& direction);

protected:
    virtual void updateSegmentLabelText(int segment);
    virtual void updateSegmentLabelPos(int segment);
    virtual void createSceneAndLabels();
    virtual void clearLabels();
    virtual void updateSceneAndLabels();
    virtual void showOrHideLabels(bool show);
    // The drawn line of one segment (local points): a thin cylinder.
    virtual std::shared_ptr<SceneGraph> segmentScene(const Vec3f& from, const Vec3f& to) const;
    // Thin, but never lost at a long distance.
    static float LineRadius(float length);

    // The gizmo's frame point in world coordinates.
    Vec3d toWorld(const Vec3d& local) const;
    const AnnoConfig& segmentLabelConfig() const { return m_segmentConfig; }

private:
    bool m_labelsShown = true;
    std::shared_ptr<const PolylineMeasurementData> m_data;
    SymbolConfig m_startSymbol;
    SymbolConfig m_endSymbol;
    AnnoConfig m_segmentConfig;
    AnnoConfig m_totalConfig;
    AnnoID m_totalLabel = AnnoAPI::InvalidID;
    std::vector<AnnoID> m_segmentLabels;
};

} // namespace kvon
