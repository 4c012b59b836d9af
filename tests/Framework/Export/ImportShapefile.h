#pragma once

// Shapefiles for the import tests, written with OGR: features given as WKT
// (an empty text: no geometry) with attribute values as text (null: unset).

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gdal.h>
#include <ogr_api.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace oriv::test {

struct ShapeFeature {
    const char* wkt;
    std::vector<const char*> values = {};
};

inline QString writeShapefile(const QTemporaryDir& dir, const QString& name, OGRwkbGeometryType type,
                              const std::vector<ShapeFeature>& features,
                              const std::vector<std::pair<const char*, OGRFieldType>>& fields = {})
{
    GDALAllRegister();
    const QString path = dir.filePath(name);
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    GDALDatasetH ds = GDALCreate(driver, QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "features", nullptr, type, nullptr);
    for (const auto& [fieldName, fieldType] : fields) {
        OGRFieldDefnH field = OGR_Fld_Create(fieldName, fieldType);
        EXPECT_EQ(OGR_L_CreateField(layer, field, TRUE), OGRERR_NONE);
        OGR_Fld_Destroy(field);
    }
    for (const ShapeFeature& f : features) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        for (size_t i = 0; i < f.values.size(); ++i)
            if (f.values[i])
                OGR_F_SetFieldString(feature, int(i), f.values[i]);
        if (*f.wkt) {
            OGRGeometryH geometry = nullptr;
            char* text = const_cast<char*>(f.wkt);
            EXPECT_EQ(OGR_G_CreateFromWkt(&text, nullptr, &geometry), OGRERR_NONE) << f.wkt;
            OGR_F_SetGeometryDirectly(feature, geometry);
        }
        EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return path;
}

} // namespace oriv::test
