// A terrain of the user's, for the plug-ins that start from a new model: a
// level (or evenly sloped) GeoTIFF in UTM 33N over the New Model extent they type, dropped on
// the window, taken as Terrain with Close & Refresh, and drawn. Inline, as
// E2eFlow.h.

#pragma once

#include "E2eFlow.h"
#include "E2eNewModel.h"
#include "E2eSourceDialog.h"
#include "E2eView.h"
#include "common/OgrTestSrs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <memory>
#include <vector>

namespace oriv::e2e {

// The west and north edges of the terrain files below.
constexpr double kTerrainWest = 500900.0, kTerrainNorth = 5301450.0;

// 1.2 km by 0.6 km of 10 m cells, at `height` on the west edge and rising
// `grade` (m per m) eastward: a plane, z = height + grade (x - west).
inline bool writeSlopedTerrain(const QString& path, float height, double grade)
{
    GDALAllRegister();
    constexpr int columns = 120, rows = 60;
    constexpr double cell = 10.0, west = kTerrainWest, north = kTerrainNorth;
    std::vector<float> heights(size_t(columns) * rows, height);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] += float(grade * (double(i % columns) + 0.5) * cell); // at the cell's centre
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), columns, rows, 1,
                                 GDT_Float32, nullptr);
    if (!ds)
        return false;
    double gt[6] = {west, cell, 0.0, north, 0.0, -cell};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(32633);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    GDALSetProjection(ds, wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    const bool ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, columns, rows, heights.data(), columns,
                                 rows, GDT_Float32, 0, 0)
                    == CE_None;
    GDALClose(ds);
    return ok;
}

// The same extent, all at `height`.
inline bool writeLevelTerrain(const QString& path, float height = 100.0f)
{
    return writeSlopedTerrain(path, height, 0.0);
}

// The steps that import `terrain` (a file written before) into the shown
// model; `settled` starts anew once it is drawn, and the last step waits on it.
inline void appendTerrainImport(std::vector<Step>& steps, Flow& flow, const QString& terrain, SceneSettled& settled)
{
    struct Import {
        uint64_t scene = 0;
        QElapsedTimer listOpened;
    };
    auto import = std::make_shared<Import>();
    steps.push_back({QStringLiteral("drop the terrain"), [&flow, terrain, import] {
                         if (QApplication::activeModalWidget())
                             return false;
                         import->scene = activeGC()->getSceneTransactionNumber();
                         if (dropOnMainWindow(terrain))
                             return true;
                         flow.finish(false, QStringLiteral("the main window does not take the terrain file"));
                         return false;
                     }});
    steps.push_back({QStringLiteral("its type Terrain"), [&flow, import] {
                         return pickSourceType(flow, QStringLiteral("Terrain"), import->listOpened);
                     }});
    steps.push_back({QStringLiteral("Close & Refresh"), [&flow] {
                         kvon::DataSourceConfigurationDlg* dialog = sourceDialog(flow);
                         return dialog && clickCloseAndRefresh(flow, *dialog);
                     }});
    steps.push_back({QStringLiteral("the terrain imported and drawn"), [import, &settled] {
                         if (QApplication::activeModalWidget()
                             || activeGC()->getSceneTransactionNumber() == import->scene
                             || undoText() != QLatin1String("Undo: Refresh data source(s)"))
                             return false;
                         settled = SceneSettled();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the terrain settled"), [&settled] { return settled(); }});
}

// A metric model made through the New Model dialog (a 3 km extent in UTM
// 33N), drawn, with the terrain `terrain` (written before) imported.
inline void appendNewModelOnTerrain(std::vector<Step>& steps, Flow& flow, const QString& terrain, SceneSettled& settled)
{
    auto input = std::make_shared<NewModelInput>();
    input->file = flow.model;
    input->extent = {{"m_leMinX", 15.0}, {"m_leMinY", 47.85}, {"m_leMaxX", 15.04}, {"m_leMaxY", 47.877}};
    input->databaseSystem = QStringLiteral("32633");
    input->suggestionSystem = QStringLiteral("EPSG:32633");
    appendNewModelSteps(steps, flow, input);
    steps.push_back({QStringLiteral("the model drawn"), [&settled] { return settled(); }});
    appendTerrainImport(steps, flow, terrain, settled);
}

} // namespace oriv::e2e
