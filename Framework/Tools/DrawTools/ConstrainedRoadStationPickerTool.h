#pragma once

// The tool of the road station picker: over the configured road a label at
// the cursor reads the station under it, and a click there accepts that
// station and offset; elsewhere the prompt shows. Escape, Return and Enter
// cancel. With a bounding geometry, a point inside the model but outside
// the geometry shows the forbidden cursor and cannot be picked.
//
// Main thread only.

#include <Framework/Tools/DrawTools/BoundedPickTool.h>

#include <cstdint>

namespace kvon {

class ConstrainedRoadStationPickerTool : public BoundedPickTool {
    Q_OBJECT

public:
    ConstrainedRoadStationPickerTool(int64_t roadFeatureId, const QString& prompt, bool promptAtCursor,
                                     QObject* parent, std::shared_ptr<GeometryBuffer> bounds);
    ~ConstrainedRoadStationPickerTool() override;

    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;

    // In the length display unit: copied on every release, and live.
    double acceptedStation() const { return m_acceptedStation; }
    double acceptedOffset() const { return m_acceptedOffset; }
    double currentStation() const { return m_currentStation; }
    double currentOffset() const { return m_currentOffset; }
    bool onRoad() const { return m_onRoad; }

public Q_SLOTS:
    void updatePromptLabel(int x, int y);

protected:
    // The last station under the cursor in metres.
    double m_currentStationMeters = 0.0;

private:
    // The station and offset (metres) of the configured road under the hit;
    // false off that road or when it cannot be fetched.
    bool stationOnRoad(const Vec3d& world, const ObjectInfo& object, double& station, double& offset) const;

    double m_acceptedStation = 0.0, m_acceptedOffset = 0.0;
    int64_t m_roadFeatureId;
    double m_currentStation = 0.0, m_currentOffset = 0.0;
    bool m_onRoad = false;
};

} // namespace kvon
