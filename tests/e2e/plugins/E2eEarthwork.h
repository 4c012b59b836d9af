// Terrain Statistics over what one feature grades: the engine of the
// Terrain Statistics tool (CoreModel::computeQTO) over the box of the
// feature's terrain operations, as a check of the cut and fill its stack
// gives. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <vector>

namespace oriv::e2e {

// Terrain Statistics' cut and fill over the box of the feature's gradings.
inline bool statisticsOverGradings(const kvon::ClassFeatureID& feature, double& cut, double& fill)
{
    kvon::KvonView* view = activeView();
    std::vector<kvon::StoredTerrainOperation> rows;
    if (!kvon::TerrainOperationTable::Read(*view->Db(), kvon::BBox2d(), rows))
        return false;
    kvon::BBox2d box;
    for (const kvon::StoredTerrainOperation& row : rows)
        if (row.owner.classFeatureID() == feature)
            box.extend(row.box);
    if (box.isEmpty())
        return false;
    kvon::GeometryBuffer ring(4, 1, false);
    ring.AddPoint(true, kvon::Vec3d(box.min.x - 1.0, box.min.y - 1.0, 0.0));
    ring.AddPoint(false, kvon::Vec3d(box.max.x + 1.0, box.min.y - 1.0, 0.0));
    ring.AddPoint(false, kvon::Vec3d(box.max.x + 1.0, box.max.y + 1.0, 0.0));
    ring.AddPoint(false, kvon::Vec3d(box.min.x - 1.0, box.max.y + 1.0, 0.0));
    double net = 0.0, area3D = 0.0;
    return view->Document()->Model()->computeQTO(ring, net, cut, fill, area3D);
}

} // namespace oriv::e2e
