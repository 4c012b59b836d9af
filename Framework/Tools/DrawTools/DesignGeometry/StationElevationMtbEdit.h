#pragma once

// The station and elevation of a vertical control point: a typed station
// moves the point along the road (with the typed elevation), a typed
// elevation raises or lowers it where it stands.

#include "ConstraintGripMtbEdit.h"

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

class QLabel;

namespace kvon {

class StationElevationMtbEdit : public ConstraintGripMtbEdit {
public:
    StationElevationMtbEdit(bool followsGrip, bool stationReadOnly);

    void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar) override;
    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;
    void toDom(Dom& record) const override;
    virtual void hideFields(bool hideStation, bool hideElevation);

    StationMiniToolBarEdit* stationEdit() const { return m_stationEdit; }
    MiniToolBarEdit* elevationEdit() const { return m_elevationEdit; }

protected:
    // The base's field too, typed: it shows and reads the plus form.
    QPointer<StationMiniToolBarEdit> m_stationEdit;
    QPointer<MiniToolBarEdit> m_elevationEdit;
    QPointer<QLabel> m_stationLabel;
    QPointer<QLabel> m_elevationLabel;
    double m_shownStation = 0.0;
    double m_shownElevation = 0.0;
    bool m_stationReadOnly;
};

} // namespace kvon
