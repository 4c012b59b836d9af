#pragma once

// What a zone gizmo tells each intersection grip it creates: the grip's
// kind (1 radius, 2 add widening, 3 transition start, 4 transition end, 5
// widening lanes, 6 yield line, 7 add centre-turn lane, 8 and 9 its
// transition start and end, 10 its lanes), its region and side and the
// values it edits. Copied into every grip.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon {

class IntersectionEditGizmo;

struct IntersectionGizmoInfo {
    int type = -1;
    IntersectionEditGizmo* owner = nullptr;
    int regionIndex = -1;
    ClassFeatureID armFeatureId;
    bool isIncoming = false;
    bool armDirectionFlag = true;
    bool rightSideDriving = true;
    double station = -1.0;
    int laneCount = -1;
    int centerTurnLaneCount = -1;
    double radius = -1.0;
    double maxRadius = -1.0;
    std::shared_ptr<GeometryBuffer> previewGeometry; // model coordinates
    double previewValue = -1.0;
};

} // namespace kvon
