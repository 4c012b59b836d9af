#pragma once

// A new model in a folder with one design road drawn with the road tool:
// a straight street due east from (500100, 5500200), its road row in the
// class "Road"; optionally with a profile (stations from the start) and a
// street style.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace oriv::test {

// Gives the drawn road its profile and style as it is written.
class DrawnRoadFeaturizer : public kvon::DesignGeometryFeaturizerBase {
public:
    DrawnRoadFeaturizer(kvon::Database* db, std::vector<kvon::DesignGeom::PVI> pvis, std::wstring style)
        : DesignGeometryFeaturizerBase(db), m_pvis(std::move(pvis)), m_style(std::move(style))
    {
    }

protected:
    void prepareGeometry(kvon::DesignGeometryDef& geometry) override
    {
        if (!m_pvis.empty())
            geometry.getConstraintManager()->vertical() = kvon::DesignGeom::VProfile(m_pvis);
    }
    void prepareNewAsset(kvon::CityObject& asset) const override
    {
        if (!m_style.empty())
            asset.set(kvon::CityFeature::_ManualStyle(), m_style);
    }

private:
    std::vector<kvon::DesignGeom::PVI> m_pvis;
    std::wstring m_style;
};

struct DrawnDesignRoad {
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID roads = -1;
    kvon::ClassFeatureID row; // invalid when the drawing failed
    QString error;

    DrawnDesignRoad(const QTemporaryDir& dir, double length, std::vector<kvon::DesignGeom::PVI> pvis = {},
                    std::wstring style = {})
    {
        db = kvon::Database::Create(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), L"EPSG:32633", &error);
        if (!db)
            return;
        roads = db->AddClass(L"Road", kvon::ClassType_Road,
                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                              {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                              {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}},
                             &error);
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<DrawnRoadFeaturizer>(db.get(), std::move(pvis), std::move(style)));
        // Points after the first are drawn relative to it.
        if (roads >= 0 && controller.initialize({kvon::Vec3d(500100, 5500200, 0), kvon::Vec3d()}, roads)
            && controller.addPoint(kvon::Vec3d(length, 0, 0)))
            row = controller.commitDesignGeometry();
    }
};

} // namespace oriv::test
