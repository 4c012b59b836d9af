#pragma once

// A new model in a folder with one design road drawn with the road tool:
// a straight street due east from (500100, 5500200), its road row in the
// class "Road".

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace oriv::test {

struct DrawnDesignRoad {
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID roads = -1;
    kvon::ClassFeatureID row; // invalid when the drawing failed
    QString error;

    DrawnDesignRoad(const QTemporaryDir& dir, double length)
    {
        db = kvon::Database::Create(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), L"EPSG:32633", &error);
        if (!db)
            return;
        roads = db->AddClass(L"Road", kvon::ClassType_Road,
                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                              {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                             &error);
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        // Points after the first are drawn relative to it.
        if (roads >= 0 && controller.initialize({kvon::Vec3d(500100, 5500200, 0), kvon::Vec3d()}, roads)
            && controller.addPoint(kvon::Vec3d(length, 0, 0)))
            row = controller.commitDesignGeometry();
    }
};

} // namespace oriv::test
