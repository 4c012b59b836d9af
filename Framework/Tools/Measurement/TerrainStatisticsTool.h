#pragma once

// A polygon over the terrain: the user clicks its corners; the outline
// closes through the cursor with the perimeter and the plan area. Return,
// Enter or a double click completes it and, unless "3D Statistics" is off
// in the menu, computes the terrain's surface area and the cut, fill and
// net volumes inside it in the background behind a progress window. The
// completed polygon keeps one label with all its statistics.
//
// The computation runs on a copy of the measurement: the view goes on
// taking events meanwhile, and the live outline keeps following the cursor.
//
// Main thread only.

#include <Framework/Tools/Measurement/MeasurementToolBase.h>

#include <memory>

namespace kvon {

class PlaygroundGenerator;

class TerrainStatisticsTool : public MeasurementToolBase {
    Q_OBJECT

public:
    explicit TerrainStatisticsTool(QObject* parent = nullptr);
    ~TerrainStatisticsTool() override;

    void detachView() override;
    bool uses3DStats() const { return m_use3DStats; }
    // While the background computation runs.
    bool computing() const { return m_computing; }

public Q_SLOTS:
    void onUserUnitChanged() override;
    void use3DStats(bool use);

protected:
    Gizmo* createGizmoInstance() const override;
    void updateActiveGizmo() override;
    void makePersistent() override;

private:
    mutable std::shared_ptr<PlaygroundGenerator> m_generator;
    bool m_use3DStats = true;
    bool m_computing = false;
    int m_detachCount = 0;
};

} // namespace kvon
