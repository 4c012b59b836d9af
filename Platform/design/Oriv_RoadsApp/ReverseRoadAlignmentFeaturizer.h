#pragma once

// The featurizer of a road drawn on from its start. The draw controller
// always adds at the end of what it holds, so the loaded road is handed to
// it turned round; the commit turns it back, keeps the elements the road had
// and lets the old part keep its stations (the start station moves back by
// what was drawn), so nothing stored by station shifts along the road.

#include "RoadAlignmentFeaturizer.h"

#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

namespace kvon {

class ReverseRoadAlignmentFeaturizer : public RoadAlignmentFeaturizer {
public:
    explicit ReverseRoadAlignmentFeaturizer(Database* db);
    ~ReverseRoadAlignmentFeaturizer() override;

    // The alignment from its end to its start, each curve's spirals swapped;
    // the start station stays. Empty when the turned alignment does not solve.
    static DesignGeom::HAlignment Reversed(const DesignGeom::HAlignment& alignment);

protected:
    void geometryLoaded() override;
    void prepareGeometry(DesignGeometryDef& geometry) override;

private:
    DesignGeom::HAlignment m_loaded;
    bool m_turned = false;
};

} // namespace kvon
