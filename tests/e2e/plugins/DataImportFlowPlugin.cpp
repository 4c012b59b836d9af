// A plug-in for the outside-data end-to-end test, built only with the tests.
// At load it writes five sources with GDAL and by hand: a GeoTIFF terrain in
// WGS 84 that declares a no-data value (a plane, so that any triangulation of
// it has the raster's bilinear heights), a Shapefile of roads (lines) in UTM
// 32N, a Shapefile of lots (polygons) in the model's UTM 33N, a LAS 1.2
// point cloud and a Wavefront cube. In the real program it makes a new model
// through the New Model dialog, without an extent (the first data it gets
// are framed), and drops each file on the main window as a file manager
// does. After the ground it turns the camera down with the navigation
// cube's top face and zooms in on the cloud's place with the wheel. It
// answers the Data Source Configuration dialog as a user would: the Type
// picked from its list (the raster's Terrain and the cloud's PointCloud are
// the only classes offered and are chosen already), the No-Data field read,
// NAME to Name and LANES to Lanes typed into the Table page's editors, the
// lots' Height picked from its cell's list of the file's fields, then
// Close & Refresh clicked. The cloud is dropped once and cancelled first:
// that keeps its source, unconfigured, as a step of its own. After each import it checks what was stored and what
// is drawn: the ground's height under a pixel, each road's and lot's
// values (the lots' heights from their field), source guid and vertices
// against PROJ within 1 mm and their pixels, the cloud's row and its red
// points. Each drop is one undo step;
// undoing the five leaves the model's rows as they were. Last, the cube's
// 3D Model page shows the cube in the image its material file (of another
// name) gives it, is edited and OK pressed: the stored source keeps the edits;
// its settings opened again from the explorer are cancelled on that page at
// once, then once its preview is drawn with Model > Close chosen right
// behind: the model closes cleanly.
// It writes status.txt in ORIV_E2E_IMPORT_OUT ("value ..." lines, then
// "ok <text>" or "failed <text>") and import-<n>.png; ORIV_E2E_IMPORT_MODEL
// names the model file the dialog makes. Without the variables it does
// nothing.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eSourceDialog.h"
#include "E2eView.h"
#include "common/LasTestFile.h"
#include "common/OgrTestSrs.h"

#include <Framework/ExpressionEditor/KVONExpressionEditor.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Widgets/ExpressionLineEdit.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/ThreeDimensionalModelDataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/DataSources/MappingManager.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioMainWindow.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& importFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct ImportRoad {
    const char* name;
    int lanes;
    std::vector<std::pair<double, double>> points; // in the model's UTM 33N
};

// Away from the sample's own buildings and roads, and from the cloud.
const std::vector<ImportRoad> kRoads = {
    {"Quay Road", 2, {{500040.0, 5500210.0}, {500240.0, 5500210.0}}},
    {"Hill Road", 4, {{500330.0, 5500020.0}, {500340.0, 5500110.0}, {500380.0, 5500180.0}}},
};

struct ImportLot {
    const char* name;
    double height; // the field height_m, which the Height cell is given from its list
    std::vector<std::pair<double, double>> ring; // in the model's UTM 33N, closed by the file
};

const std::vector<ImportLot> kLots = {
    {"North Lot", 12.5, {{500060.0, 5500280.0}, {500140.0, 5500280.0}, {500140.0, 5500340.0}, {500060.0, 5500340.0}}},
    {"Corner Lot", 7.25, {{500400.0, 5500230.0}, {500460.0, 5500230.0}, {500460.0, 5500310.0}}},
};

// The no-data value the terrain file declares.
const double kNoData = -9999.0;

// The cloud's square in the model's system, above the ground.
const double kCloudX = 500280.0, kCloudY = 5500240.0, kCloudSide = 60.0, kCloudZ = 160.0;
// A pixel of bare ground for the height check.
const Vec3d kBareGround(500250.0, 5500080.0, 0.0);

// The terrain raster: WGS 84 cells over the model, heights of a plane.
struct ImportRaster {
    double west = 0.0, north = 0.0, cell = 0.0;
    int size = 160;
    std::vector<float> heights;

    // GDAL's bilinear interpolation between cell centres.
    double heightAt(double lon, double lat) const
    {
        const double u = (lon - west) / cell - 0.5, v = (north - lat) / cell - 0.5;
        const int i = std::clamp(int(std::floor(u)), 0, size - 2), j = std::clamp(int(std::floor(v)), 0, size - 2);
        const double fu = u - i, fv = v - j;
        const auto h = [this](int x, int y) { return double(heights[size_t(y) * size_t(size) + size_t(x)]); };
        return (h(i, j) * (1 - fu) + h(i + 1, j) * fu) * (1 - fv) + (h(i, j + 1) * (1 - fu) + h(i + 1, j + 1) * fu) * fv;
    }
};

struct ImportState {
    QString data; // the sources' folder
    ImportRaster raster;
    QImage shot;      // the view before the current drop
    kvon::ViewPoint viewBefore; // the camera it was taken from
    uint64_t scene = 0; // the scene's number before it
    std::unique_ptr<oriv::e2e::SceneSettled> settled;
    QString answer; // what the dialog's answer did
    QString undoBefore;
    // The model's rows before the first drop and after each import.
    std::vector<QString> rows;
    int drops = 0;
    qint64 cubeClickedAt = 0;
    qint64 modelOkAt = 0; // OK of the 3D Model page was clicked
    int wheels = 0;           // notches turned towards the cloud's place
    int framesAtWheel = -1;
    QElapsedTimer listOpened; // the Type list was opened
    QString dialogNoData;     // what the No-Data field showed
};

ImportState& importState()
{
    static ImportState state;
    return state;
}

bool importFail(const QString& message)
{
    importFlow().finish(false, message);
    return false;
}

// Points from one EPSG system into another, through PROJ.
bool importTransform(int from, int to, std::vector<std::pair<double, double>>& points)
{
    OGRSpatialReferenceH a = oriv::test::ogrTestSrs(from), b = oriv::test::ogrTestSrs(to);
    OGRCoordinateTransformationH t = OCTNewCoordinateTransformation(a, b);
    bool ok = t != nullptr;
    for (auto& [x, y] : points)
        ok = ok && OCTTransform(t, 1, &x, &y, nullptr);
    if (t)
        OCTDestroyCoordinateTransformation(t);
    OSRDestroySpatialReference(a);
    OSRDestroySpatialReference(b);
    return ok;
}

bool importWriteRoads(const QString& path)
{
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    if (!ds)
        return false;
    OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(32632);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "roads", srs, wkbLineString, nullptr);
    bool ok = layer != nullptr;
    for (const auto& [field, type] : {std::pair<const char*, OGRFieldType>{"NAME", OFTString}, {"LANES", OFTInteger}}) {
        OGRFieldDefnH defn = OGR_Fld_Create(field, type);
        ok = ok && OGR_L_CreateField(layer, defn, TRUE) == OGRERR_NONE;
        OGR_Fld_Destroy(defn);
    }
    for (const ImportRoad& road : kRoads) {
        std::vector<std::pair<double, double>> points = road.points;
        ok = ok && importTransform(32633, 32632, points);
        if (!ok)
            break;
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(f, 0, road.name);
        OGR_F_SetFieldInteger(f, 1, road.lanes);
        OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
        for (const auto& [x, y] : points)
            OGR_G_AddPoint_2D(line, x, y);
        OGR_F_SetGeometryDirectly(f, line);
        ok = OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    OSRDestroySpatialReference(srs);
    return ok;
}

bool importWriteLots(const QString& path)
{
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    if (!ds)
        return false;
    OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(32633);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "lots", srs, wkbPolygon, nullptr);
    bool ok = layer != nullptr;
    for (const auto& [field, type] : {std::pair<const char*, OGRFieldType>{"NAME", OFTString}, {"height_m", OFTReal}}) {
        OGRFieldDefnH defn = OGR_Fld_Create(field, type);
        ok = ok && OGR_L_CreateField(layer, defn, TRUE) == OGRERR_NONE;
        OGR_Fld_Destroy(defn);
    }
    for (const ImportLot& lot : kLots) {
        if (!ok)
            break;
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(f, 0, lot.name);
        OGR_F_SetFieldDouble(f, 1, lot.height);
        OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
        for (const auto& [x, y] : lot.ring)
            OGR_G_AddPoint_2D(ring, x, y);
        OGR_G_AddPoint_2D(ring, lot.ring.front().first, lot.ring.front().second);
        OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
        OGR_G_AddGeometryDirectly(polygon, ring);
        OGR_F_SetGeometryDirectly(f, polygon);
        ok = OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    OSRDestroySpatialReference(srs);
    return ok;
}

bool importWriteTerrain(const QString& path, ImportRaster& raster)
{
    std::vector<std::pair<double, double>> corners = {{499900.0, 5499900.0}, {500500.0, 5500400.0},
                                                      {499900.0, 5500400.0}, {500500.0, 5499900.0}};
    if (!importTransform(32633, 4326, corners))
        return false;
    double west = corners[0].first, east = west, south = corners[0].second, north = south;
    for (const auto& [lon, lat] : corners) {
        west = std::min(west, lon);
        east = std::max(east, lon);
        south = std::min(south, lat);
        north = std::max(north, lat);
    }
    raster.west = west;
    raster.north = north;
    raster.cell = std::max(east - west, north - south) / raster.size;
    raster.heights.resize(size_t(raster.size) * size_t(raster.size));
    for (int j = 0; j < raster.size; ++j)
        for (int i = 0; i < raster.size; ++i) // about 6 m east-west and 3 m north-south over the model
            raster.heights[size_t(j) * size_t(raster.size) + size_t(i)] =
                float(100.0 + 800.0 * (i + 0.5) * raster.cell + 700.0 * (raster.size - j - 0.5) * raster.cell);
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), raster.size,
                                 raster.size, 1, GDT_Float32, nullptr);
    if (!ds)
        return false;
    double gt[6] = {west, raster.cell, 0.0, north, 0.0, -raster.cell};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(4326);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    GDALSetProjection(ds, wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    const bool ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, raster.size, raster.size,
                                 raster.heights.data(), raster.size, raster.size, GDT_Float32, 0, 0)
                        == CE_None
                    && GDALSetRasterNoDataValue(GDALGetRasterBand(ds, 1), kNoData) == CE_None;
    GDALClose(ds);
    return ok;
}

bool importWriteCloud(const QString& path)
{
    std::vector<oriv::test::LasTestPoint> points;
    const int n = 50;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            points.push_back({kCloudX + kCloudSide * i / (n - 1), kCloudY + kCloudSide * j / (n - 1), kCloudZ,
                              uint8_t(j % 2 ? 2 : 6), 65535, 0, 0});
    QFile file(path);
    const QByteArray bytes = oriv::test::lasFile(2, 3, points, 32633, nullptr);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

kvon::KvonModel* importModel()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Model() : nullptr;
}

QString importUndoText()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const char* text = view && view->Document() ? view->Document()->UndoMessage() : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

// The rows of every feature table of the model and its data sources, as
// "<table> <count>" lines read on the program's own connection.
QString importRows()
{
    kvon::KvonModel* model = importModel();
    kvon::Database* db = model ? model->Db() : nullptr;
    if (!db)
        return QString();
    QStringList lines;
    for (const kvon::ClassID cls : db->GetAllClassIDs()) {
        kvon::CityObject table(db, cls);
        lines << QStringLiteral("%1=%2").arg(QString::fromStdWString(db->GetDBClassName(cls))).arg(table.queryCount());
    }
    int sources = 0;
    model->getDataImportConfigs([&sources](std::shared_ptr<kvon::api::DataImportConfig>) {
        ++sources;
        return true;
    });
    lines << QStringLiteral("sources=%1").arg(sources);
    return lines.join(QLatin1Char(';'));
}

std::shared_ptr<kvon::api::DataImportConfig> importSourceOf(const QString& file)
{
    // The latest source of the file: a cancelled drop keeps one of its own.
    std::shared_ptr<kvon::api::DataImportConfig> found;
    if (kvon::KvonModel* model = importModel())
        model->getDataImportConfigs([&found, &file](std::shared_ptr<kvon::api::DataImportConfig> config) {
            for (const std::wstring& source : config->sourceFiles())
                if (QFileInfo(QString::fromStdWString(source)).fileName() == file
                    && (!found || config->id() > found->id()))
                    found = config;
            return true;
        });
    return found;
}

QPoint importPixelOf(const Vec3d& world)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// The view drawn now, at the view's own pixels.
QImage importShot()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    QImage shot = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    if (!shot.isNull() && shot.size() != view->size())
        shot = shot.scaled(view->size());
    return shot;
}

void importSaveShot(const QImage& shot, const QString& name)
{
    shot.save(QDir(importFlow().out).filePath(name));
}

// Six notches of the wheel over where the cloud will lie, each once the
// last was drawn.
bool importZoomToCloud()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    ImportState& s = importState();
    if (s.framesAtWheel >= 0 && view->renderedFrames() <= s.framesAtWheel)
        return false;
    if (s.wheels == 6)
        return true;
    ++s.wheels;
    s.framesAtWheel = view->renderedFrames();
    const QPointF at = importPixelOf(Vec3d(kCloudX + kCloudSide / 2.0, kCloudY + kCloudSide / 2.0, kCloudZ));
    QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return false;
}

// Drops the file on the main window, as a file manager's drag does.
bool importSendDrop(const QString& name)
{
    return oriv::e2e::dropOnMainWindow(QDir(importState().data).filePath(name))
           || importFail(QStringLiteral("the main window does not take a drag of %1").arg(name));
}

// An import's drop, with what it is checked against afterwards noted.
bool importDrop(const QString& name)
{
    if (QApplication::activeModalWidget())
        return false;
    ImportState& s = importState();
    s.shot = importShot();
    s.viewBefore = oriv::e2e::activeGC()->viewPoint();
    s.scene = oriv::e2e::activeGC()->getSceneTransactionNumber();
    s.undoBefore = importUndoText();
    s.answer.clear();
    if (s.rows.size() != size_t(s.drops) + 1)
        return importFail(QStringLiteral("the rows before drop %1 were not noted").arg(s.drops + 1));
    ++s.drops;
    return importSendDrop(name);
}

// A cube of 10 m, its lowest corner at the origin, as a Wavefront file
// whose material file (named otherwise than the model) lays a magenta image
// on every face; its material's own colour is grey.
bool importWriteModel(const QString& path)
{
    const QDir folder = QFileInfo(path).dir();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QFile file(path), mtl(folder.filePath(QStringLiteral("cube-look.mtl")));
    if (!folder.mkpath(QStringLiteral("maps")) || !image.save(folder.filePath(QStringLiteral("maps/cube.png")), "PNG")
        || !file.open(QIODevice::WriteOnly | QIODevice::Text) || !mtl.open(QIODevice::WriteOnly | QIODevice::Text)
        || mtl.write("newmtl look\nKd 0.5 0.5 0.5\nmap_Kd maps/cube.png\n") <= 0)
        return false;
    QTextStream out(&file);
    out << "mtllib cube-look.mtl\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl look\n";
    for (int i = 0; i < 8; ++i)
        out << "v " << (i & 1 ? 10 : 0) << ' ' << (i & 2 ? 10 : 0) << ' ' << (i & 4 ? 10 : 0) << '\n';
    out << "f 1/1 3/2 4/3 2/4\nf 5/1 6/2 8/3 7/4\nf 1/1 2/2 6/3 5/4\nf 3/1 7/2 8/3 4/4\nf 1/1 5/2 7/3 3/4\n"
           "f 2/1 4/2 8/3 6/4\n";
    return out.status() == QTextStream::Ok;
}

kvon::DataSourceConfigurationDlg* importDialog();

// The 3-D model page's preview, drawn by the program: the cube in its image
// (magenta, shaded), not in its material's grey.
bool importModelPreviewTextured()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* preview = dialog ? dialog->findChild<QLabel*>(QStringLiteral("lblPreview")) : nullptr;
    if (!preview || preview->pixmap(Qt::ReturnByValue).isNull())
        return false; // drawn shortly after the page shows
    const QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
    int magenta = 0, grey = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            magenta += c.red() > 60 && c.blue() > 60 && c.green() * 3 < std::min(c.red(), c.blue()) ? 1 : 0;
            grey += c.red() > 60 && std::abs(c.red() - c.green()) < 8 && std::abs(c.red() - c.blue()) < 8 ? 1 : 0;
        }
    importFlow().note(QStringLiteral("value model preview magenta %1 grey %2").arg(magenta).arg(grey));
    return magenta > 500 || importFail(QStringLiteral("the preview shows the cube without its image"));
}

// The 3-D model page, reached by its tab.
bool importEditModelPage()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    if (!dialog)
        return false;
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    int page = -1;
    QStringList shown;
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        shown << tabs->tabText(i);
        if (tabs->tabText(i) == QLatin1String("3D Model"))
            page = i;
    }
    importFlow().note(QStringLiteral("value model pages %1").arg(shown.join(QLatin1Char(','))));
    if (page < 0)
        return importFail(QStringLiteral("the dialog of cube.obj has no 3D Model page"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
    return true;
}

// "Simplify Model" typed to 40 and "Invert Orientation" ticked with the
// mouse, then Return.
bool importEditModelFields()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    if (!dialog)
        return false;
    auto* simplify = dialog->findChild<QLineEdit*>(QStringLiteral("editSimplification"));
    auto* invert = dialog->findChild<QAbstractButton*>(QStringLiteral("boxInvertOrientation"));
    if (!simplify || !invert || !simplify->isVisible() || !invert->isVisible())
        return importFail(QStringLiteral("the 3D Model page does not show its fields"));
    QTest::mouseClick(invert, Qt::LeftButton, Qt::NoModifier, QPoint(6, invert->height() / 2));
    // Return takes the typed number and presses the dialog's default button, OK.
    QTest::mouseClick(simplify, Qt::LeftButton, Qt::NoModifier, QPoint(4, simplify->height() / 2));
    QTest::keyClick(simplify, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(simplify, QStringLiteral("40"));
    QTest::keyClick(simplify, Qt::Key_Return);
    importState().modelOkAt = importFlow().elapsed();
    return true;
}

// The source of cube.obj is stored as a 3-D model with the page's edits.
bool importModelKept()
{
    // Stored once the dialog's run has returned.
    if (QApplication::activeModalWidget() || importFlow().elapsed() - importState().modelOkAt < 500)
        return false;
    const auto model = std::dynamic_pointer_cast<kvon::api::ThreeDimensionalModelDataImportConfig>(
        importSourceOf(QStringLiteral("cube.obj")));
    if (!model)
        return importFail(QStringLiteral("no 3-D model source of cube.obj is stored"));
    importFlow().note(QStringLiteral("value model simplification %1 invert orientation %2")
                          .arg(model->simplification)
                          .arg(model->invertOrientation ? 1 : 0));
    if (model->simplification != 40 || !model->invertOrientation)
        return importFail(QStringLiteral("the 3D Model page's edits were not kept"));
    return true;
}

// The cube's source selected in the explorer and its Configure... chosen
// (posted: the dialog runs its own loop).
bool importConfigureCube()
{
    if (QApplication::activeModalWidget())
        return false;
    auto* explorer = oriv::e2e::mainWindow()->findChild<kvon::DataSourceExplorer*>();
    auto* tree = explorer ? explorer->findChild<QTreeWidget*>() : nullptr;
    QAction* configure = explorer ? explorer->findChild<QAction*>(QStringLiteral("CONFIGURE")) : nullptr;
    if (!tree || !configure)
        return importFail(QStringLiteral("no data source explorer with Configure..."));
    QTreeWidgetItem* cube = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !cube; ++it)
        if ((*it)->text(0).contains(QLatin1String("cube")))
            cube = *it;
    if (!cube)
        return importFail(QStringLiteral("the explorer does not list cube.obj"));
    tree->clearSelection();
    tree->setCurrentItem(cube);
    cube->setSelected(true);
    QTimer::singleShot(0, configure, &QAction::trigger);
    return true;
}

// Cancel on that page, at once or once its preview is drawn; with `close`,
// Model > Close right behind it, as a user's quick second click would.
bool importCancelModelPage(bool afterPreview, bool close)
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* cancel = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr;
    auto* preview = dialog ? dialog->findChild<QLabel*>(QStringLiteral("lblPreview")) : nullptr;
    if (!cancel || (afterPreview && (!preview || preview->pixmap(Qt::ReturnByValue).isNull())))
        return false;
    QAction* closeModel = oriv::e2e::action("action_Project_Close");
    if (close && !closeModel)
        return importFail(QStringLiteral("no Model > Close"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    if (close)
        QTimer::singleShot(0, closeModel, [] { oriv::e2e::closeModel(); });
    return true;
}

bool importModelClosed()
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    return !QApplication::activeModalWidget() && window && window->HomeScreenActive() && oriv::e2e::noModelShown();
}

// The Table page's row of `attribute`, given `expression` in its editor.
bool importMap(kvon::DataSourceConfigurationDlg& dialog, const std::wstring& attribute, const QString& expression)
{
    auto* manager = dialog.findChild<kvon::MappingManager*>();
    auto* factory = dialog.findChild<kvon::MappingEditorFactory*>();
    QtProperty* row = manager ? manager->attributeProperty(attribute) : nullptr;
    if (!row || !factory)
        return false;
    std::unique_ptr<QWidget> editor(factory->createEditor(row, &dialog));
    auto* edit = qobject_cast<kvon::ExpressionLineEdit*>(editor.get());
    if (!edit || !edit->lineEdit())
        return false;
    edit->lineEdit()->setText(expression);
    return manager->valueText(row) == expression;
}

kvon::DataSourceConfigurationDlg* importDialog()
{
    return oriv::e2e::sourceDialog(importFlow());
}

// The dialog as it opened: what its Type list offers and what the Raster
// page's No-Data field shows, noted; `offered` must be the list.
bool importDialogShown(const QString& offered)
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    if (!dialog)
        return false;
    auto* typeBox = dialog->findChild<kvon::ExtendedComboBox*>(QStringLiteral("typeBox"));
    auto* refresh = dialog->findChild<QPushButton*>(QStringLiteral("btnOkRefresh"));
    if (!typeBox || !refresh)
        return importFail(QStringLiteral("the dialog has no type box or Close & Refresh"));
    // The Raster page, where a raster has one, looked at as a user does: its tab clicked.
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("dsConfigureTabs"));
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Raster"))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
    auto* noData = dialog->findChild<QLineEdit*>(QStringLiteral("edtNoData"));
    const QString noDataText = noData && noData->isVisibleTo(dialog) ? noData->text() : QStringLiteral("-");
    importState().dialogNoData = noDataText;
    importFlow().note(QStringLiteral("value drop%1-dialog type '%2' of %3 enabled %4 no-data %5 refresh %6")
                          .arg(importState().drops)
                          .arg(typeBox->currentText(), oriv::e2e::sourceTypesOffered(*typeBox))
                          .arg(typeBox->isEnabled() ? 1 : 0)
                          .arg(noDataText)
                          .arg(refresh->isEnabled() ? 1 : 0));
    if (oriv::e2e::sourceTypesOffered(*typeBox) != offered)
        return importFail(QStringLiteral("the Type list offers '%1', not '%2'").arg(oriv::e2e::sourceTypesOffered(*typeBox), offered));
    return true;
}

bool importPickType(const QString& type)
{
    return oriv::e2e::pickSourceType(importFlow(), type, importState().listOpened);
}

// The Table page's Height cell given height_m from its list of the file's fields.
bool importPickHeight()
{
    return oriv::e2e::pickTableCellField(importFlow(), QStringLiteral("Height"), QStringLiteral("height_m"),
                                         importState().listOpened);
}

// The open editor of the Table page's Height cell; null when none is open.
kvon::ExpressionLineEdit* importHeightCell()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* table = dialog ? dialog->findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable")) : nullptr;
    auto* manager = dialog ? dialog->findChild<kvon::MappingManager*>() : nullptr;
    return table && manager ? qobject_cast<kvon::ExpressionLineEdit*>(table->editorOf(manager->attributeProperty(L"Height")))
                            : nullptr;
}

// The Height cell's Expression Editor opened with the cell's button. The
// click comes after the step: the editor runs its own loop.
bool importOpenCellEditor()
{
    kvon::ExpressionLineEdit* cell = importHeightCell();
    if (!cell || !cell->lineEdit())
        return importFail(QStringLiteral("the Height cell closed after the pick"));
    QToolButton* button = nullptr;
    for (QToolButton* b : cell->lineEdit()->findChildren<QToolButton*>())
        if (b->defaultAction() == cell->expressionAction() && b->isVisible())
            button = b;
    if (!button)
        return importFail(QStringLiteral("the Height cell shows no Expression Editor button"));
    const QPointer<QToolButton> pressed(button);
    QTimer::singleShot(0, button, [pressed] {
        if (pressed)
            QTest::mouseClick(pressed, Qt::LeftButton);
    });
    return true;
}

// The cell's Expression Editor lists the file's fields as it opens; its OK
// is clicked.
bool importCellEditorOk()
{
    auto* editor = qobject_cast<kvon::KVONExpressionEditor*>(QApplication::activeModalWidget());
    if (!editor)
        return false;
    auto* list = editor->findChild<QListWidget*>(QStringLiteral("Properties"));
    auto* buttons = editor->findChild<QDialogButtonBox*>();
    QStringList listed;
    for (int i = 0; list && i < list->count(); ++i)
        listed << list->item(i)->text();
    importFlow().note(QStringLiteral("value lots editor properties %1").arg(listed.join(QLatin1Char(','))));
    if (!listed.contains(QStringLiteral("height_m")) || !listed.contains(QStringLiteral("NAME")))
        return importFail(QStringLiteral("the cell's Expression Editor lists '%1'").arg(listed.join(QLatin1Char(','))));
    QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (!ok || !ok->isEnabled())
        return importFail(QStringLiteral("the Expression Editor's OK is not offered for '%1'").arg(editor->expression()));
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

// Back in the dialog after OK: Height still maps height_m.
bool importCellEditorClosed()
{
    if (qobject_cast<kvon::KVONExpressionEditor*>(QApplication::activeModalWidget()))
        return false;
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* manager = dialog ? dialog->findChild<kvon::MappingManager*>() : nullptr;
    if (!manager)
        return false;
    QString mapped;
    kvon::Unit unit = kvon::UOM_None;
    manager->propertyValue(mapped, manager->attributeProperty(L"Height"), unit, true);
    importFlow().note(QStringLiteral("value lots height after editor %1").arg(mapped));
    if (mapped != QLatin1String("\"height_m\""))
        return importFail(QStringLiteral("after the editor Height maps '%1'").arg(mapped));
    // The Table page shows its rows under their categories.
    auto* table = dialog->findChild<QtTreePropertyBrowser*>(QStringLiteral("mappingTable"));
    QStringList groups;
    for (QtProperty* group : table ? table->properties() : QList<QtProperty*>())
        groups << group->propertyName();
    importFlow().note(QStringLiteral("value lots table groups %1").arg(groups.join(QLatin1Char(','))));
    return true;
}

// The Height cell's unit button clicked: its menu of length units opens.
bool importOpenUnitMenu()
{
    kvon::ExpressionLineEdit* cell = importHeightCell();
    if (!cell || !cell->lineEdit() || !cell->unitAction())
        return importFail(QStringLiteral("the Height cell has no unit button"));
    // The menu runs its own loop: the click comes after the step.
    for (QToolButton* b : cell->lineEdit()->findChildren<QToolButton*>())
        if (b->defaultAction() == cell->unitAction() && b->isVisible()) {
            const QPointer<QToolButton> pressed(b);
            QTimer::singleShot(0, b, [pressed] {
                if (pressed)
                    QTest::mouseClick(pressed, Qt::LeftButton);
            });
            return true;
        }
    return importFail(QStringLiteral("the Height cell shows no unit button"));
}

// Foot picked from the menu: the mapping's values are in feet.
bool importPickFeet()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* choice : menu->actions())
        if (choice->data().toInt() == kvon::UOM_Foot) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(choice).center());
            return true;
        }
    return importFail(QStringLiteral("the unit menu offers no foot"));
}

bool importFeetChosen()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* manager = dialog ? dialog->findChild<kvon::MappingManager*>() : nullptr;
    if (!manager || QApplication::activePopupWidget())
        return false;
    const QString mapped = manager->valueText(manager->attributeProperty(L"Height"));
    importFlow().note(QStringLiteral("value lots height in %1").arg(mapped));
    importSaveShot(dialog->grab().toImage(), QStringLiteral("import-lots-table.png"));
    return mapped == QLatin1String("\"height_m\" (ft)") || importFail(QStringLiteral("with feet Height maps '%1'").arg(mapped));
}

// The mappings typed in, then Close & Refresh clicked.
bool importRefresh(const std::vector<std::pair<std::wstring, QString>>& mappings)
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    if (!dialog)
        return false;
    for (const auto& [attribute, expression] : mappings)
        if (!importMap(*dialog, attribute, expression))
            return importFail(QStringLiteral("%1 could not be mapped to %2")
                                  .arg(expression, QString::fromStdWString(attribute)));
    if (!oriv::e2e::clickCloseAndRefresh(importFlow(), *dialog))
        return false;
    importState().answer = QStringLiteral("Close & Refresh");
    return true;
}

// Cancel clicked: the dropped file stays a source, unconfigured, as a step of its own.
bool importCancel()
{
    kvon::DataSourceConfigurationDlg* dialog = importDialog();
    auto* cancel = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr;
    if (!cancel)
        return false;
    QTest::mouseClick(cancel, Qt::LeftButton);
    importState().answer = QStringLiteral("Cancel");
    return true;
}

bool importCancelled()
{
    ImportState& s = importState();
    if (QApplication::activeModalWidget())
        return false;
    const QString rows = importRows();
    importFlow().note(QStringLiteral("value cancelled rows %1 undo %2").arg(rows, importUndoText()));
    // The same features and one source more.
    const auto features = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral(";sources=\\d+$")));
    };
    const auto sources = [](const QString& text) { return text.section(QStringLiteral("sources="), 1).toInt(); };
    if (features(rows) != features(s.rows.back()) || sources(rows) != sources(s.rows.back()) + 1)
        return importFail(QStringLiteral("the cancelled drop left '%1', before it '%2'").arg(rows, s.rows.back()));
    const auto kept = importSourceOf(QStringLiteral("scan.las"));
    if (!kept || kept->hasBeenImported())
        return importFail(QStringLiteral("the cancelled drop kept no source of scan.las waiting to be imported"));
    if (importUndoText() != QLatin1String("Add data source(s)"))
        return importFail(QStringLiteral("the cancelled drop's step reads '%1'").arg(importUndoText()));
    s.rows.push_back(rows);
    return true;
}

// The import is done, stored as one step and drawn: no dialog is left, the
// step's text is the refresh's, and the new scene has settled.
bool importSettled()
{
    ImportState& s = importState();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return importFail(QStringLiteral("the import said '%1' %2").arg(box->text(), box->detailedText()));
        return false;
    }
    if (importRows() == s.rows.back())
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (gc->getSceneTransactionNumber() == s.scene)
        return false;
    if (!s.settled)
        s.settled = std::make_unique<oriv::e2e::SceneSettled>();
    if (!(*s.settled)())
        return false;
    s.settled.reset();
    // Only the first data of a model without a boundary are framed: a later
    // refresh leaves the camera where the user put it.
    const kvon::ViewPoint now = gc->viewPoint();
    if (s.drops > 1 && ((now.eye - s.viewBefore.eye).length() > 0.01 || (now.target - s.viewBefore.target).length() > 0.01))
        return importFail(QStringLiteral("the refresh of drop %1 moved the camera by %2 m")
                              .arg(s.drops)
                              .arg((now.eye - s.viewBefore.eye).length(), 0, 'f', 2));
    s.rows.push_back(importRows());
    importFlow().note(QStringLiteral("value drop%1-undo %2").arg(s.drops).arg(importUndoText()));
    if (importUndoText() != QLatin1String("Refresh data source(s)"))
        return importFail(QStringLiteral("the import's step reads '%1'").arg(importUndoText()));
    return true;
}

// The ground under a pixel of bare ground is the raster's bilinear height there.
bool importCheckGround()
{
    const auto source = importSourceOf(QStringLiteral("dem.tif"));
    if (!source)
        return importFail(QStringLiteral("no data source of dem.tif"));
    Vec3d hit;
    const QPoint pixel = importPixelOf(kBareGround + Vec3d(0.0, 0.0, 110.0));
    if (!oriv::e2e::pick(pixel, hit))
        return importFail(QStringLiteral("nothing is drawn at the bare ground's pixel"));
    std::vector<std::pair<double, double>> at = {{hit.x, hit.y}};
    if (!importTransform(32633, 4326, at))
        return importFail(QStringLiteral("no transform to WGS 84"));
    const double expected = importState().raster.heightAt(at[0].first, at[0].second);
    importFlow().note(QStringLiteral("value ground at %1 %2 drawn %3 raster %4")
                          .arg(hit.x, 0, 'f', 2)
                          .arg(hit.y, 0, 'f', 2)
                          .arg(hit.z, 0, 'f', 3)
                          .arg(expected, 0, 'f', 3));
    if (std::abs(hit.x - kBareGround.x) > 15.0 || std::abs(hit.y - kBareGround.y) > 15.0)
        return importFail(QStringLiteral("the pixel shows %1 %2, not the bare ground").arg(hit.x).arg(hit.y));
    if (std::abs(hit.z - expected) > 0.05)
        return importFail(QStringLiteral("the ground is drawn at %1 m, the raster says %2 m").arg(hit.z).arg(expected));
    return true;
}

// Pixels that changed from `before` to `after` in a 7 x 7 window.
int importChanged(const QImage& before, const QImage& after, const QPoint& at)
{
    int changed = 0;
    for (int y = at.y() - 3; y <= at.y() + 3; ++y)
        for (int x = at.x() - 3; x <= at.x() + 3; ++x) {
            if (!before.rect().contains(x, y) || !after.rect().contains(x, y))
                continue;
            const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
            changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 30;
        }
    return changed;
}

// Each road holds its mapped values and its source's guid, its vertices
// are PROJ's transform of the file's within 1 mm, and it is drawn.
bool importCheckRoads()
{
    const auto source = importSourceOf(QStringLiteral("roads.shp"));
    if (!source)
        return importFail(QStringLiteral("no data source of roads.shp"));
    kvon::CityObject roads(importModel()->Db(), L"Road");
    if (!roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(source->guid())))
        return importFail(QStringLiteral("the roads cannot be read"));
    size_t found = 0;
    double worst = 0.0;
    while (roads.readNext()) {
        const QString name = QString::fromStdWString(roads.get(L"Name").AsString());
        const auto road = std::find_if(kRoads.begin(), kRoads.end(),
                                       [&name](const ImportRoad& r) { return name == QLatin1String(r.name); });
        if (road == kRoads.end() || roads.get(L"Lanes").AsInt64() != road->lanes)
            return importFail(QStringLiteral("a road reads '%1' with %2 lanes").arg(name).arg(roads.get(L"Lanes").AsInt64()));
        // The file's vertices (zone 32), through PROJ into zone 33.
        std::vector<std::pair<double, double>> expected = road->points;
        importTransform(32633, 32632, expected);
        importTransform(32632, 32633, expected);
        kvon::GeometryBuffer line;
        if (!roads.getGeometryBuffer(line) || line.point_count() != expected.size())
            return importFail(QStringLiteral("%1 has %2 vertices").arg(name).arg(line.point_count()));
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max({worst, std::abs(line.GetPoint(i).x - expected[i].first),
                              std::abs(line.GetPoint(i).y - expected[i].second)});
        ++found;
    }
    roads.endQuery();
    importFlow().note(QStringLiteral("value roads %1 guid %2 worst %3 mm")
                          .arg(found)
                          .arg(QString::fromStdWString(source->guid()))
                          .arg(worst * 1000.0, 0, 'f', 4));
    if (found != kRoads.size())
        return importFail(QStringLiteral("%1 roads hold the source's guid").arg(found));
    if (worst > 0.001)
        return importFail(QStringLiteral("a vertex is %1 mm off PROJ's").arg(worst * 1000.0));

    // Drawn: the windows along the roads changed, one of bare ground did not.
    const QImage after = importShot();
    importSaveShot(after, QStringLiteral("import-roads.png"));
    int along = 0, windows = 0;
    for (const ImportRoad& road : kRoads)
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            for (double f = 0.2; f < 0.85; f += 0.15) {
                const double x = road.points[i].first + f * (road.points[i + 1].first - road.points[i].first);
                const double y = road.points[i].second + f * (road.points[i + 1].second - road.points[i].second);
                const QPoint pixel = importPixelOf(Vec3d(x, y, 110.0));
                ++windows;
                along += importChanged(importState().shot, after, pixel) >= 20;
            }
    const int bare = importChanged(importState().shot, after, importPixelOf(kBareGround + Vec3d(0.0, 0.0, 110.0)));
    importFlow().note(QStringLiteral("value roads drawn %1 of %2 windows, bare ground %3").arg(along).arg(windows).arg(bare));
    if (along * 4 < windows * 3)
        return importFail(QStringLiteral("only %1 of %2 windows along the roads changed").arg(along).arg(windows));
    if (bare > 10)
        return importFail(QStringLiteral("the bare ground changed too (%1 pixels)").arg(bare));
    return true;
}

// Each lot is a building of the source with its name and its ring's
// vertices within 1 mm, and its inside is drawn.
bool importCheckLots()
{
    const auto source = importSourceOf(QStringLiteral("lots.shp"));
    if (!source)
        return importFail(QStringLiteral("no data source of lots.shp"));
    kvon::CityObject lots(importModel()->Db(), L"Building");
    if (!lots.querySequential(kvon::CityObject::CreateFilterByDataSourceID(source->guid())))
        return importFail(QStringLiteral("the lots cannot be read"));
    size_t found = 0;
    double worst = 0.0;
    while (lots.readNext()) {
        const QString name = QString::fromStdWString(lots.get(L"Name").AsString());
        const auto lot = std::find_if(kLots.begin(), kLots.end(),
                                      [&name](const ImportLot& l) { return name == QLatin1String(l.name); });
        const double height = lots.get(L"Height").AsReal();
        importFlow().note(QStringLiteral("value lot %1 height %2").arg(name).arg(height));
        // height_m was given in feet: stored in metres.
        if (lot != kLots.end() && std::abs(height - lot->height * 0.3048) > 1e-9)
            return importFail(QStringLiteral("%1 is %2 m high, its height_m %3 ft").arg(name).arg(height).arg(lot->height));
        kvon::GeometryBuffer polygon;
        if (lot == kLots.end() || !lots.getGeometryBuffer(polygon) || polygon.point_count() < lot->ring.size())
            return importFail(QStringLiteral("a lot reads '%1' with %2 vertices").arg(name).arg(polygon.point_count()));
        for (const auto& [x, y] : lot->ring) {
            double nearest = 1e9;
            for (size_t i = 0; i < polygon.point_count(); ++i)
                nearest = std::min(nearest, std::hypot(polygon.GetPoint(i).x - x, polygon.GetPoint(i).y - y));
            worst = std::max(worst, nearest);
        }
        ++found;
    }
    lots.endQuery();
    importFlow().note(QStringLiteral("value lots %1 worst %2 mm").arg(found).arg(worst * 1000.0, 0, 'f', 4));
    if (found != kLots.size())
        return importFail(QStringLiteral("%1 lots hold the source's guid").arg(found));
    if (worst > 0.001)
        return importFail(QStringLiteral("a lot's vertex is %1 mm off the file's").arg(worst * 1000.0));

    // Drawn: the middle of each lot changed.
    const QImage after = importShot();
    importSaveShot(after, QStringLiteral("import-lots.png"));
    for (const ImportLot& lot : kLots) {
        double x = 0.0, y = 0.0;
        for (const auto& [px, py] : lot.ring) {
            x += px / double(lot.ring.size());
            y += py / double(lot.ring.size());
        }
        const int changed = importChanged(importState().shot, after, importPixelOf(Vec3d(x, y, 110.0)));
        if (changed < 20) {
            // The import stores in the background: its tiles follow it.
            static int waits = 0;
            if (++waits < 40)
                return false;
            return importFail(QStringLiteral("%1 does not show (%2 pixels changed)").arg(QLatin1String(lot.name)).arg(changed));
        }
        importFlow().note(QStringLiteral("value lot %1 drawn %2 of 49 pixels").arg(QLatin1String(lot.name)).arg(changed));
    }
    return true;
}

// The cloud is named by a point-cloud row and drawn in its own colour.
bool importCheckCloud()
{
    const auto source = importSourceOf(QStringLiteral("scan.las"));
    if (!source)
        return importFail(QStringLiteral("no data source of scan.las"));
    kvon::CityObject clouds(importModel()->Db(), L"PointCloud");
    const int64_t rows = clouds.queryCount(kvon::CityObject::CreateFilterByDataSourceID(source->guid()));
    const QImage after = importShot();
    importSaveShot(after, QStringLiteral("import-cloud.png"));
    const QPoint a = importPixelOf(Vec3d(kCloudX, kCloudY, kCloudZ));
    const QPoint b = importPixelOf(Vec3d(kCloudX + kCloudSide, kCloudY + kCloudSide, kCloudZ));
    const QRect box = QRect(a, b).normalized().adjusted(2, 2, -2, -2);
    int red = 0, redBefore = 0, all = 0;
    const auto isRed = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!after.rect().contains(x, y))
                continue;
            ++all;
            red += isRed(after.pixelColor(x, y));
            redBefore += isRed(importState().shot.pixelColor(x, y));
        }
    importFlow().note(QStringLiteral("value cloud rows %1 red %2 of %3 (before %4)").arg(rows).arg(red).arg(all).arg(redBefore));
    if (rows != 1)
        return importFail(QStringLiteral("%1 point-cloud rows name scan.las").arg(rows));
    // Points are drawn as small markers with ground between them.
    if (all == 0 || red * 5 < all || redBefore * 50 > all)
        return importFail(QStringLiteral("the cloud's square shows %1 red of %2 pixels").arg(red).arg(all));
    return true;
}

// Undo once the window allows it: the step of the last import left.
bool importUndo()
{
    if (QApplication::activeModalWidget())
        return false;
    const QString text = importUndoText();
    if (!oriv::e2e::trigger(oriv::e2e::action("action_Undo")))
        return false;
    importFlow().note(QStringLiteral("value undone %1").arg(text));
    return true;
}

// One undo takes the model back to its rows before that import.
bool importUndone(size_t rowsIndex)
{
    const QString rows = importRows();
    if (rows != importState().rows[rowsIndex])
        return false;
    importFlow().note(QStringLiteral("value rows after undo %1 %2").arg(importState().rows.size() - 1 - rowsIndex).arg(rows));
    return true;
}

// The New Model dialog as a user fills it: name, folder and the model's
// coordinate system typed, then OK.
bool importFillNewModel()
{
    auto* dialog = qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    const QFileInfo file(importFlow().model);
    const std::pair<const char*, QString> fields[] = {{"lineEditCityName", file.completeBaseName()},
                                                      {"lineEditDataURI", file.absolutePath()},
                                                      {"lineEditCsDb", QStringLiteral("EPSG:32633")}};
    for (const auto& [name, text] : fields) {
        QWidget* field = dialog->findChild<QWidget*>(QLatin1String(name));
        auto* edit = qobject_cast<QLineEdit*>(field);
        if (!edit && field)
            edit = field->findChild<QLineEdit*>();
        if (!edit)
            return importFail(QStringLiteral("the New Model dialog has no field %1").arg(QLatin1String(name)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    if (!ok)
        return importFail(QStringLiteral("the New Model dialog has no OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

bool importNewModelOpen()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return importFail(QStringLiteral("the New Model dialog refused: ") + box->text());
    return importModel() && oriv::e2e::modelShown(importFlow().model) && oriv::e2e::activeGC()
           && QFileInfo::exists(importFlow().model);
}

std::vector<Step> importSteps()
{
    ImportState& s = importState();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("action_Project_New"), [] { return oriv::e2e::triggerFromLoop("action_Project_New"); }});
    steps.push_back({QStringLiteral("the New Model dialog filled"), &importFillNewModel});
    steps.push_back({QStringLiteral("the new model open"), &importNewModelOpen});
    steps.push_back({QStringLiteral("the model drawn"), [&s] {
                         if (!s.settled)
                             s.settled = std::make_unique<oriv::e2e::SceneSettled>();
                         if (!(*s.settled)())
                             return false;
                         s.settled.reset();
                         s.rows = {importRows()};
                         importFlow().note(QStringLiteral("value rows before %1").arg(s.rows[0]));
                         return !s.rows[0].isEmpty();
                     }});
    // Dropped, the dialog's Type list offers `offered`, `type` is picked.
    const auto drop = [&steps](const QString& file, const QString& offered, const QString& type) {
        steps.push_back({QStringLiteral("drop ") + file, [file] { return importDrop(file); }});
        steps.push_back({QStringLiteral("dialog of ") + file, [offered] { return importDialogShown(offered); }});
        steps.push_back({QStringLiteral("type of ") + file, [type] { return importPickType(type); }});
    };
    const auto imported = [&steps](const QString& file, const std::vector<std::pair<std::wstring, QString>>& mappings,
                                   const std::function<bool()>& check) {
        steps.push_back({QStringLiteral("refresh ") + file, [mappings] { return importRefresh(mappings); }});
        steps.push_back({QStringLiteral("imported ") + file, &importSettled});
        steps.push_back({QStringLiteral("check ") + file, check});
    };
    const QString features = QStringLiteral("Barrier, Building, BuildingPad, CityFurniture, Coverage, Culvert, "
                                            "DrainageEndStructure, LandUse, PipeConnector, Pipeline, PointOfInterest, "
                                            "ProjectSite, Railway, Road, Soil, Stream, Terrain, Tree, Water, Watershed");
    drop(QStringLiteral("dem.tif"), QStringLiteral("Terrain"), QStringLiteral("Terrain"));
    steps.push_back({QStringLiteral("no-data shown"), [] {
                         return importState().dialogNoData == QLatin1String("-9999")
                                    ? true
                                    : importFail(QStringLiteral("the No-Data field shows '%1'").arg(importState().dialogNoData));
                     }});
    // The ground was checked where the first data were framed; the rest is
    // checked from above, as the cube's top face turns the camera.
    imported(QStringLiteral("dem.tif"), {}, &importCheckGround);
    steps.push_back({QStringLiteral("the cube's top face"), [] {
                         if (!oriv::e2e::clickNadrixTop(*oriv::e2e::activeView()))
                             return importFail(QStringLiteral("the view shows no top face on its cube"));
                         importState().cubeClickedAt = importFlow().elapsed();
                         return true;
                     }});
    steps.push_back({QStringLiteral("looking down"), [] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (oriv::e2e::nadrixMoveRunning(*view) || importFlow().elapsed() - importState().cubeClickedAt < 300)
                             return false;
                         const kvon::ViewPoint vp = oriv::e2e::activeGC()->viewPoint();
                         const Vec3d look = (vp.target - vp.eye).normalized();
                         importFlow().note(QStringLiteral("value looking down %1").arg(-look.z, 0, 'f', 4));
                         return look.z < -0.9998 || importFail(QStringLiteral("the top face did not turn the camera down"));
                     }});
    drop(QStringLiteral("roads.shp"), features, QStringLiteral("Road"));
    imported(QStringLiteral("roads.shp"), {{L"Name", QStringLiteral("NAME")}, {L"Lanes", QStringLiteral("LANES")}},
             &importCheckRoads);
    drop(QStringLiteral("lots.shp"), features, QStringLiteral("Building"));
    steps.push_back({QStringLiteral("Height of lots.shp from its list"), &importPickHeight});
    steps.push_back({QStringLiteral("the Height cell's Expression Editor"), &importOpenCellEditor});
    steps.push_back({QStringLiteral("its fields and OK"), &importCellEditorOk});
    steps.push_back({QStringLiteral("back in the dialog"), &importCellEditorClosed});
    steps.push_back({QStringLiteral("the Height cell's unit button"), &importOpenUnitMenu});
    steps.push_back({QStringLiteral("foot from its menu"), &importPickFeet});
    steps.push_back({QStringLiteral("the mapping in feet"), &importFeetChosen});
    imported(QStringLiteral("lots.shp"), {{L"Name", QStringLiteral("NAME")}}, &importCheckLots);
    // Points a few decimetres wide show once the user zooms in on their place.
    steps.push_back({QStringLiteral("the wheel over the cloud's place"), &importZoomToCloud});
    steps.push_back({QStringLiteral("zoomed in"), [&s] {
                         if (!s.settled)
                             s.settled = std::make_unique<oriv::e2e::SceneSettled>();
                         if (!(*s.settled)())
                             return false;
                         s.settled.reset();
                         return true;
                     }});
    drop(QStringLiteral("scan.las"), QStringLiteral("PointCloud"), QStringLiteral("PointCloud"));
    steps.push_back({QStringLiteral("cancel scan.las"), &importCancel});
    steps.push_back({QStringLiteral("cancelled scan.las"), &importCancelled});
    drop(QStringLiteral("scan.las"), QStringLiteral("PointCloud"), QStringLiteral("PointCloud"));
    imported(QStringLiteral("scan.las"), {}, &importCheckCloud);
    // The four imports and the cancelled drop's source.
    const size_t imports = 5;
    for (size_t i = imports; i-- > 0;) {
        steps.push_back({QStringLiteral("undo %1").arg(imports - i), &importUndo});
        steps.push_back({QStringLiteral("as before import %1").arg(i + 1), [i] { return importUndone(i); }});
    }
    // A 3-D model file reaches its page; what the page edits is kept with the source.
    steps.push_back({QStringLiteral("drop cube.obj"), [] {
                         return !QApplication::activeModalWidget() && importSendDrop(QStringLiteral("cube.obj"));
                     }});
    steps.push_back({QStringLiteral("the 3D Model page of cube.obj"), &importEditModelPage});
    steps.push_back({QStringLiteral("its preview in the cube's image"), &importModelPreviewTextured});
    steps.push_back({QStringLiteral("its fields and Return"), &importEditModelFields});
    steps.push_back({QStringLiteral("cube.obj kept"), &importModelKept});
    // Its settings opened again and cancelled at once, while the page's
    // preview is still to be drawn; opened once more and cancelled once the
    // preview is drawn, the model closed right behind.
    steps.push_back({QStringLiteral("configure cube.obj"), &importConfigureCube});
    steps.push_back({QStringLiteral("the 3D Model page again"), &importEditModelPage});
    steps.push_back({QStringLiteral("cancel at once"), [] { return importCancelModelPage(false, false); }});
    steps.push_back({QStringLiteral("configure cube.obj again"), &importConfigureCube});
    steps.push_back({QStringLiteral("the 3D Model page once more"), &importEditModelPage});
    steps.push_back({QStringLiteral("cancel after its preview, and close"), [] { return importCancelModelPage(true, true); }});
    steps.push_back({QStringLiteral("the model closed"), &importModelClosed});
    steps.push_back(importFlow().doneStep(QStringLiteral("done"), QStringLiteral("data import flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = importFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_IMPORT_MODEL", "ORIV_E2E_IMPORT_OUT"))
        return 0;
    flow.logName = QStringLiteral("data import flow");
    flow.noteSteps = true;
    GDALAllRegister();
    ImportState& s = importState();
    s.data = QDir(flow.out).filePath(QStringLiteral("sources"));
    if (!QDir().mkpath(s.data) || !importWriteTerrain(QDir(s.data).filePath(QStringLiteral("dem.tif")), s.raster)
        || !importWriteRoads(QDir(s.data).filePath(QStringLiteral("roads.shp")))
        || !importWriteLots(QDir(s.data).filePath(QStringLiteral("lots.shp")))
        || !importWriteCloud(QDir(s.data).filePath(QStringLiteral("scan.las")))
        || !importWriteModel(QDir(s.data).filePath(QStringLiteral("cube.obj")))) {
        flow.finish(false, QStringLiteral("the sources could not be written"));
        return 0;
    }
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) && oriv::e2e::windowShown(); };
    flow.steps = importSteps();
    // A failed flow ends the program: a dialog left open would outlive its window.
    flow.onFailure = [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    };
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("undo '%1', dialog %2")
            .arg(importUndoText(), modal ? QLatin1String(modal->metaObject()->className()) : QStringLiteral("none"));
    };
    flow.start(100);
    return 0;
}
