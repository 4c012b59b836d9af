/*
 * Builds the triangles of building pads from their outlines and stored grading rows. Faces picks a
 * pad's rows by their owner and leaves the slope geometry to GradedRoadMesh::Faces, while Top
 * tessellates the outline. GradedRoadCover::addPads uses both to add the pads near an area to the
 * cover, reading each outline from the database.
 */
#include "PadGradingMesh.h"

#include "GradedRoadCover.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <QString>

#include <map>

namespace kvon {

std::vector<PadGradingMesh::Face> PadGradingMesh::Faces(const std::vector<StoredTerrainOperation>& rows,
                                                        const ClassFeatureID& pad, const std::wstring& grading)
{
    std::vector<Face> faces;
    GradingSchema schema;
    // False for empty or unreadable text; the faces are then still made, with an empty material.
    const bool materials = !grading.empty() && schema.fromJson(QString::fromStdWString(grading).toStdString());
    for (const StoredTerrainOperation& row : rows) {
        int level = -1, index = -1;
        // The owner must match the pad in class and feature, and its part id must decode to the
        // level and index that the material lookup below needs.
        if (row.kind != TerrainOperation::GradingKind || row.owner.classID() != pad.classID
            || row.owner.featureID() != pad.featureID
            || !GradingObject::decodeFeaturePartID(row.owner.featurePartID(), level, index))
            continue;
        const auto operation = std::dynamic_pointer_cast<const Grading>(row.operation());
        if (!operation)
            continue;
        Face face;
        face.partID = row.owner.featurePartID();
        if (materials)
            face.material = schema.material(size_t(level), size_t(index));
        // No line or cuts are passed, so the grading is drawn over its whole length.
        GradedRoadMesh::Faces({operation}, face.cut, face.fill);
        // A grading that gives no triangles makes no face, so the result can be shorter than the
        // pad's list of rows.
        if (!face.cut.indices.empty() || !face.fill.indices.empty())
            faces.push_back(std::move(face));
    }
    return faces;
}

bool PadGradingMesh::Top(const GeometryBuffer& outline, std::vector<Vec3d>& triangles)
{
    triangles.clear();
    // The outline must be 3D because the top takes its heights from it. `triangles` is a flat
    // list, three corners to each triangle.
    return outline.Is3D() && outline.geom_type() == GeometryBuffer::GT_Polygon && outline.TessellateTriangles(triangles)
           && !triangles.empty();
}

void GradedRoadCover::addPads(const Database* db, const std::vector<StoredTerrainOperation>& rows, const BBox2d& area,
                              const std::set<std::wstring>& hiddenSources,
                              const std::unordered_set<ClassID>& hiddenSketched)
{
    // Pads whose gradings reach the area, each once.
    std::map<ClassFeatureID, bool> pads;
    // A pad has one row per face, so several rows can name it; the map key keeps one entry. One
    // grading box touching the area is enough to bring in the pad.
    for (const StoredTerrainOperation& row : rows)
        if (row.kind == TerrainOperation::GradingKind && row.box.intersects(area) && row.owner.classID() >= 0
            && db->GetClassType(row.owner.classID()) == ClassType_BuildingPad)
            pads.emplace(ClassFeatureID(row.owner.classID(), row.owner.featureID()), true);
    for (const auto& entry : pads) {
        const ClassFeatureID& pad = entry.first;
        DatabaseTable table(db, pad.classID);
        GeometryBuffer outline;
        if (!table.getTableDef() || !table.queryID(pad.featureID) || !table.getGeometryBuffer(outline))
            continue;
        // A pad with a data source is hidden by that source alone, and one without by its class: a
        // pad from source A stays visible when only its class is in `hiddenSketched`.
        if (table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0 && !table.isNull(CityObject::_DataSourceID())
                ? hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0
                : hiddenSketched.count(pad.classID) > 0)
            continue;
        std::vector<Vec3d> top;
        // A pad without a usable top is left out entirely, its side slopes included.
        if (!PadGradingMesh::Top(outline, top))
            continue;
        // The ground under the pad stays the pad's, as under a road's surface.
        for (size_t i = 0; i + 2 < top.size(); i += 3)
            add(top[i], top[i + 1], top[i + 2], area, kGradedCoverBelow);
        // The empty grading text skips the materials, which the cover does not use. Each three
        // indices pick one triangle's corners from the piece.
        for (const PadGradingMesh::Face& face : PadGradingMesh::Faces(rows, pad, std::wstring()))
            for (const GradedRoadMesh::Piece* piece : {&face.cut, &face.fill})
                for (size_t i = 0; i + 2 < piece->indices.size(); i += 3)
                    add(piece->corners[piece->indices[i]], piece->corners[piece->indices[i + 1]],
                        piece->corners[piece->indices[i + 2]], area, kGradedCoverBelow, true);
    }
}

} // namespace kvon
