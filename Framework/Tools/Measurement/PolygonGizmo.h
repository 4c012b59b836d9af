#pragma once

// A measured polygon in the view: its closed outline drawn as a markup
// through the playground generator, the plan area at its centre and the
// perimeter along its edges. Once made persistent a single label at the
// centre carries all its statistics (and the 3-D ones unless switched off).
// It keeps its own copy of the data it was given.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <memory>
#include <string>

namespace kvon {

class KvonView;
class PlaygroundGenerator;
class PolygonMeasurementData;
class PolylineGizmo;

class PolygonGizmo : public Gizmo3D {
public:
    PolygonGizmo(KvonView* view, const LocalCS* localCS, std::shared_ptr<PlaygroundGenerator> generator);
    ~PolygonGizmo() override;

    void update(const std::shared_ptr<const PolygonMeasurementData>& data);
    void updateLabelsPosition();
    void updateLabelsText();
    // The statistics label replaces the live ones; once only.
    void prepareForPersistence();
    void show3DStatistics(bool show) { m_show3DStatistics = show; }

    void Show() override;
    void Hide() override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

    const std::shared_ptr<const PolygonMeasurementData>& data() const { return m_data; }
    bool isPersistent() const { return m_persistent; }
    AnnoID areaLabel() const { return m_areaLabel; }
    AnnoID lengthLabel() const { return m_lengthLabel; }
    const PolylineGizmo* outline() const { return m_outline.get(); }
    AnnoAPI* annoAPI() const;

    // The statistics text, one "Name: value" a line.
    static std::wstring StatisticsText(const PolygonMeasurementData& data, bool with3D);

private:
    void updatePersistentLabel();

    std::shared_ptr<const PolygonMeasurementData> m_data;
    std::shared_ptr<PlaygroundGenerator> m_generator;
    std::shared_ptr<PolylineGizmo> m_outline;
    AnnoID m_areaLabel = AnnoAPI::InvalidID;
    AnnoID m_lengthLabel = AnnoAPI::InvalidID;
    bool m_persistent = false;
    bool m_show3DStatistics = true;
};

} // namespace kvon
