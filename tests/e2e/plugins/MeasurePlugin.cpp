// A plug-in for the measuring end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. At load it
// writes a hill as a GeoTIFF of the user's (hill.tif in the output folder).
// In the real program it opens the sample model, drops the hill on the
// window and answers its Data Source Configuration dialog (Type Terrain,
// Close & Refresh), looks down with the view's cube and the wheel, and works the
// measuring tools through their commands with mouse events on the view:
// Point-to-Point Distance over two ground points (its label shows their 3-D
// distance in metres, and in feet once the display unit changes), Path
// Distance over three points and Return (two segment labels and a total),
// Terrain Statistics over a square on the hill (its 3-D area and volumes),
// and Escape three times back to the navigation tool; then Range Finder,
// whose click stores a reading without covering the view, its label clear
// of the cross-hair's own values. A feature selected by a
// click beforehand stays the selection through every measuring click. It
// saves the view with
// the labels as measure.png and checks that a label is painted
// there.
// It writes status.txt in ORIV_E2E_MEASURE_OUT ("value ..." lines, then
// "ok <text>" or "failed <text>"). Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eModelFile.h"
#include "E2eOpening.h"
#include "E2eSourceDialog.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/P2PDistTool.h>
#include <Framework/Tools/Measurement/PathGizmo.h>
#include <Framework/Tools/Measurement/PathTool.h>
#include <Framework/Tools/Measurement/PolygonGizmo.h>
#include <Framework/Tools/Measurement/TerrainStatisticsTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/RangeFinderHUDPanel.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& measureFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct MeasureState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    std::vector<QPoint> pixels;
    std::vector<Vec3d> ground;
    double distance = 0.0;
    bool progressSeen = false;
    kvon::ClassFeatureID selected;
    QImage before;
    QString hill;             // the user's GeoTIFF of the hill
    QElapsedTimer listOpened; // the dialog's Type list was opened
    oriv::e2e::LookDownAsUser look{450.0};
};

MeasureState& measureState()
{
    static MeasureState state;
    return state;
}

kvon::KvonView* measureView()
{
    return oriv::e2e::activeView();
}

kvon::AnnoAPI* measureAnno()
{
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    return gc ? gc->getAnnoAPI() : nullptr;
}

bool measureFail(const QString& message)
{
    measureFlow().finish(false, message);
    return false;
}

kvon::Tool* measureCurrentTool()
{
    kvon::KvonView* view = measureView();
    return view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
}

QString measureText(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Ground points under pixels at fractions of the view, all on the terrain.
bool measureChoosePixels(const std::vector<std::pair<double, double>>& at)
{
    MeasureState& s = measureState();
    s.pixels.clear();
    s.ground.clear();
    const kvon::KvonView* view = measureView();
    for (const auto& f : at) {
        const QPoint pixel(int(f.first * view->width()), int(f.second * view->height()));
        Vec3d world;
        if (!oriv::e2e::pick(pixel, world))
            return measureFail(QStringLiteral("nothing is drawn at %1 %2").arg(pixel.x()).arg(pixel.y()));
        s.pixels.push_back(pixel);
        s.ground.push_back(world);
    }
    return true;
}

void measureClick(const QPoint& pixel)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
}

bool measureStart(const char* actionName, const char* toolClass)
{
    if (!oriv::e2e::trigger(oriv::e2e::action(actionName)))
        return false; // enabled by the window's refresh
    kvon::Tool* current = measureCurrentTool();
    if (!current || current->objectName() != QLatin1String(toolClass))
        return measureFail(QStringLiteral("%1 did not start %2").arg(actionName, toolClass));
    measureView()->activateWindow();
    measureView()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool measureLabelShown(const std::wstring& text)
{
    kvon::AnnoAPI* anno = measureAnno();
    if (!anno)
        return false;
    for (const std::wstring& shown : anno->shownContents())
        if (shown == text)
            return true;
    return false;
}

bool measureTwoPoints()
{
    if (!measureChoosePixels({{0.38, 0.42}, {0.63, 0.61}}))
        return false;
    auto* tool = dynamic_cast<kvon::P2PDistTool*>(measureCurrentTool());
    if (!tool)
        return measureFail(QStringLiteral("the distance tool is not current"));
    const MeasureState& s = measureState();
    for (const QPoint& pixel : s.pixels)
        measureClick(pixel);
    measureState().distance = (s.ground[1] - s.ground[0]).length();
    measureFlow().note(QStringLiteral("value distance picked %1 tool %2")
                           .arg(measureState().distance, 0, 'f', 4)
                           .arg(tool->p2pDist(), 0, 'f', 4));
    if (std::abs(tool->p2pDist() - measureState().distance) > 1e-3)
        return measureFail(QStringLiteral("the tool measured %1 m, the hit points are %2 m apart")
                               .arg(tool->p2pDist(), 0, 'f', 4)
                               .arg(measureState().distance, 0, 'f', 4));
    return true;
}

// The label reads the distance in the display unit of the moment.
bool measureDistanceLabel(kvon::Unit unit, const char* suffix)
{
    kvon::KvonApplication::Instance()->SetUnit(kvon::UT_Length, unit);
    std::wstring expected;
    kvon::AMeasurementData::AsLengthString(measureState().distance, expected);
    if (!measureText(expected).endsWith(QLatin1String(suffix)))
        return measureFail(QStringLiteral("the length text %1 is not in %2").arg(measureText(expected), suffix));
    if (!measureLabelShown(expected))
        return measureFail(QStringLiteral("no label reads %1").arg(measureText(expected)));
    measureFlow().note(QStringLiteral("value label %1").arg(measureText(expected)));
    return true;
}

// The view with its labels, saved; a label box (dark with light text) is
// painted around the distance label's pixel.
bool measureScreenshot()
{
    kvon::KvonView* view = measureView();
    const QImage shot = view->grabFramebuffer();
    if (shot.isNull())
        return measureFail(QStringLiteral("no screenshot"));
    shot.save(QDir(measureFlow().out).filePath(QStringLiteral("measure.png")));
    const MeasureState& s = measureState();
    const QPoint middle = (s.pixels[0] + s.pixels[1]) / 2;
    const qreal ratio = shot.devicePixelRatio() > 0 ? shot.devicePixelRatio() : 1.0;
    int light = 0, dark = 0;
    for (int y = middle.y() - 40; y <= middle.y() + 10; ++y)
        for (int x = middle.x() - 60; x <= middle.x() + 60; ++x) {
            const QPoint at(int(x * ratio), int(y * ratio));
            if (!shot.rect().contains(at))
                continue;
            const QColor c = shot.pixelColor(at);
            if (c.red() > 235 && c.green() > 235 && c.blue() > 235)
                ++light;
            if (c.red() < 75 && c.green() < 75 && c.blue() < 75)
                ++dark;
        }
    measureFlow().note(QStringLiteral("value label pixels light %1 dark %2").arg(light).arg(dark));
    if (light < 10 || dark < 50)
        return measureFail(QStringLiteral("no label painted over the line (%1 light, %2 dark pixels)").arg(light).arg(dark));
    return true;
}

bool measurePath()
{
    if (!measureChoosePixels({{0.30, 0.35}, {0.55, 0.40}, {0.60, 0.70}}))
        return false;
    auto* tool = dynamic_cast<kvon::PathTool*>(measureCurrentTool());
    if (!tool)
        return measureFail(QStringLiteral("the path tool is not current"));
    for (const QPoint& pixel : measureState().pixels)
        measureClick(pixel);
    oriv::e2e::sendKey(Qt::Key_Return);
    const std::vector<kvon::Gizmo*> gizmos = tool->AllGizmos();
    auto* path = gizmos.empty() ? nullptr : dynamic_cast<kvon::PathGizmo*>(gizmos.back());
    kvon::AnnoAPI* anno = measureAnno();
    if (!path || !anno || path == tool->activeGizmo())
        return measureFail(QStringLiteral("Return kept no path"));
    const std::vector<Vec3d>& g = measureState().ground;
    const double total = (g[1] - g[0]).length() + (g[2] - g[1]).length();
    std::wstring totalText;
    kvon::AMeasurementData::AsLengthString(total, totalText);
    int segments = 0;
    for (kvon::AnnoID id : path->segmentLabels())
        segments += anno->isShown(id) ? 1 : 0;
    const QString shownTotal = measureText(anno->content(path->totalLabel()));
    measureFlow().note(QStringLiteral("value path segments %1 %2").arg(segments).arg(shownTotal));
    if (segments != 2 || shownTotal != QStringLiteral("Total: ") + measureText(totalText))
        return measureFail(QStringLiteral("the path shows %1 segment labels and '%2', not 2 and 'Total: %3'")
                               .arg(segments)
                               .arg(shownTotal, measureText(totalText)));
    return true;
}

bool measureTerrain()
{
    if (!measureChoosePixels({{0.40, 0.40}, {0.60, 0.40}, {0.60, 0.60}, {0.40, 0.60}}))
        return false;
    auto* tool = dynamic_cast<kvon::TerrainStatisticsTool*>(measureCurrentTool());
    if (!tool)
        return measureFail(QStringLiteral("the terrain statistics tool is not current"));
    for (const QPoint& pixel : measureState().pixels)
        measureClick(pixel);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && QLatin1String(top->metaObject()->className()).contains(QLatin1String("Progress")))
                measureState().progressSeen = true;
    });
    watch.start(5);
    oriv::e2e::sendKey(Qt::Key_Return); // waits behind the progress window
    watch.stop();
    const std::vector<kvon::Gizmo*> gizmos = tool->AllGizmos();
    auto* polygon = gizmos.empty() ? nullptr : dynamic_cast<kvon::PolygonGizmo*>(gizmos.front());
    kvon::AnnoAPI* anno = measureAnno();
    if (!polygon || !anno || !polygon->isPersistent() || !polygon->data())
        return measureFail(QStringLiteral("Return kept no polygon"));
    const QString label = measureText(anno->content(polygon->areaLabel()));
    measureFlow().note(QStringLiteral("value terrain progress %1 label %2")
                           .arg(measureState().progressSeen ? 1 : 0)
                           .arg(QString(label).replace(QLatin1Char('\n'), QLatin1String(" | "))));
    const kvon::PolygonMeasurementData& data = *polygon->data();
    if (label.contains(QLatin1String("Undefined")) || !std::isfinite(data.area3D())
        || data.area3D() < data.area2D() * 0.999 || !label.contains(QLatin1String("3D Area: "))
        || !label.contains(QLatin1String("Volume Net: ")))
        return measureFail(QStringLiteral("the statistics read '%1'").arg(label));
    return true;
}

bool measureEscapes()
{
    kvon::Tool* tool = measureCurrentTool();
    measureClick(measureState().pixels[0]); // a point in progress
    for (int i = 0; i < 3; ++i)
        oriv::e2e::sendKey(Qt::Key_Escape);
    // Back to the default tool, or to editing where the view hands over to it.
    kvon::Tool* now = measureCurrentTool();
    measureFlow().note(QStringLiteral("value after escapes %1").arg(now ? now->objectName() : QStringLiteral("none")));
    if (!now || now == tool || dynamic_cast<kvon::MeasurementToolBase*>(now))
        return measureFail(QStringLiteral("three Escapes did not leave the tool"));
    return true;
}

// The share of pixels that differ between two frames of one size, outside
// a box of `around` pixels about `spot`.
double measureChangedOutside(const QImage& a, const QImage& b, const QPoint& spot, int around)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long changed = 0, total = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4) {
            if (std::abs(x - spot.x()) < around && std::abs(y - spot.y()) < around)
                continue;
            ++total;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 30)
                ++changed;
        }
    return total > 0 ? double(changed) / double(total) : 1.0;
}

// A click stores a reading: its label shows, and the rest of the view is
// drawn as before (the stored sight line starts at the viewer's eye).
bool measureRangeClick()
{
    MeasureState& s = measureState();
    if (!measureChoosePixels({{0.45, 0.55}, {0.62, 0.38}}))
        return false;
    oriv::e2e::sendMouse(QEvent::MouseMove, s.pixels[0], Qt::NoButton, Qt::NoButton);
    s.before = oriv::e2e::screenFrame(*measureView());
    measureClick(s.pixels[0]);
    s.framesBefore = measureView()->renderedFrames();
    measureView()->postUpdate();
    return true;
}

bool measureRangeStored()
{
    MeasureState& s = measureState();
    if (measureView()->renderedFrames() <= s.framesBefore) {
        measureView()->postUpdate();
        return false;
    }
    kvon::AnnoAPI* anno = measureAnno();
    // The stored reading's label box, as last painted.
    QRectF stored;
    size_t seen = 0;
    for (kvon::AnnoID id = 0; anno && seen < anno->count() && id < 100000; ++id) {
        if (!anno->isValid(id))
            continue;
        ++seen;
        const kvon::BBox<2, float> box = anno->getAnnoScreenBBox(id);
        if (anno->isShown(id) && QString::fromStdWString(anno->content(id)).startsWith(QStringLiteral("Distance: "))
            && box.max[0] >= box.min[0])
            stored = QRectF(QPointF(box.min[0], box.min[1]), QPointF(box.max[0], box.max[1]));
    }
    if (stored.isNull())
        return measureFail(QStringLiteral("a range finder click stored no reading label"));
    // The cross-hair's own values stand beside it, not over it.
    kvon::RangeFinderHUDPanel* hud = nullptr;
    for (auto* panel : oriv::e2e::mainWindow()->findChildren<kvon::RangeFinderHUDPanel*>())
        hud = panel;
    const QRect live = hud ? hud->labelsRect() : QRect();
    measureFlow().note(QStringLiteral("value range label %1,%2 %3x%4 cross-hair values %5,%6 %7x%8")
                           .arg(stored.x()).arg(stored.y()).arg(stored.width()).arg(stored.height())
                           .arg(live.x()).arg(live.y()).arg(live.width()).arg(live.height()));
    if (live.isEmpty())
        return measureFail(QStringLiteral("the cross-hair shows no values"));
    if (stored.intersects(QRectF(live)))
        return measureFail(QStringLiteral("the cross-hair's values overprint the stored reading's label"));
    const QImage after = oriv::e2e::screenFrame(*measureView());
    after.save(QDir(measureFlow().out).filePath(QStringLiteral("rangefinder.png")));
    const double changed = measureChangedOutside(s.before, after, s.pixels[0], 140);
    measureFlow().note(QStringLiteral("value range changed outside the reading %1").arg(changed, 0, 'f', 3));
    if (changed > 0.05)
        return measureFail(QStringLiteral("the stored reading changed %1% of the view away from its target")
                               .arg(changed * 100.0, 0, 'f', 1));
    return true;
}

// The live reading at another ground point measures from the eye to that
// point, not to the stored line.
bool measureRangeLive()
{
    const MeasureState& s = measureState();
    auto* tool = dynamic_cast<kvon::MeasurementToolBase*>(measureCurrentTool());
    if (!tool)
        return measureFail(QStringLiteral("the range finder is not current"));
    oriv::e2e::sendMouse(QEvent::MouseMove, s.pixels[1], Qt::NoButton, Qt::NoButton);
    const auto* range = dynamic_cast<const kvon::RangeData*>(tool->currentMeasurement().get());
    if (!range || range->empty())
        return measureFail(QStringLiteral("no live range reading"));
    const Vec3d eye = oriv::e2e::activeGC()->camera()->viewPoint().eye;
    const double expected = (s.ground[1] - eye).length();
    measureFlow().note(QStringLiteral("value range live %1 expected %2").arg(range->length()).arg(expected));
    if (std::abs(range->length() - expected) > 0.01 * expected)
        return measureFail(QStringLiteral("the live reading measures %1 m, the ground point is %2 m away")
                               .arg(range->length()).arg(expected));
    oriv::e2e::sendKey(Qt::Key_Escape);
    oriv::e2e::sendKey(Qt::Key_Escape);
    return true;
}

// A hill on the sample model's square (origin 500000, 5500000, 500 m) as
// a GeoTIFF in the model's system (UTM 33 N), for the terrain statistics.
bool measureWriteHill(const QString& tif, QString& error)
{
    const double left = 499950.0, top = 5500550.0, cell = 2.0;
    const int cols = 300;
    GDALAllRegister();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), tif.toUtf8().constData(), cols, cols, 1, GDT_Float32,
                                 nullptr);
    if (!ds) {
        error = QStringLiteral("cannot write ") + tif;
        return false;
    }
    double transform[6] = {left, cell, 0.0, top, 0.0, -cell};
    GDALSetGeoTransform(ds, transform);
    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    char* wkt = nullptr;
    if (OSRImportFromEPSG(utm, 32633) == OGRERR_NONE && OSRExportToWkt(utm, &wkt) == OGRERR_NONE)
        GDALSetProjection(ds, wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(utm);
    std::vector<float> z(size_t(cols) * size_t(cols));
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < cols; ++i) {
            const double x = left + (i + 0.5) * cell - 500250.0, y = top - (j + 0.5) * cell - 5500250.0;
            z[size_t(j) * size_t(cols) + size_t(i)] = float(100.0 + 30.0 * std::exp(-(x * x + y * y) / (2.0 * 120.0 * 120.0)));
        }
    const CPLErr written = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, cols, cols, z.data(), cols, cols,
                                        GDT_Float32, 0, 0);
    GDALClose(ds);
    if (written != CE_None) {
        error = QStringLiteral("cannot write the heights");
        return false;
    }
    return true;
}

// Once the dialog is gone: the hill is a row of the model's terrain (its
// file copied beside the model) and
// the scene has settled with it.
bool measureHillImported()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return measureFail(QStringLiteral("the import said '%1' %2").arg(box->text(), box->detailedText()));
        return false;
    }
    const auto rows = oriv::e2e::modelFileValue(measureFlow().model,
                                                "SELECT count(*) FROM \"Terrain\" WHERE \"Uri\" LIKE '%hill.tif'");
    if (!rows || *rows < 1)
        return false;
    return measureState().settled();
}

std::vector<kvon::ClassFeatureID> measureSelection()
{
    std::vector<kvon::ClassFeatureID> ids;
    kvon::KvonDocument* document = kvon::KvonApplication::Instance()->ActiveDocument();
    if (const auto selection = document ? document->GetSelectionSet() : nullptr)
        selection->queryClassFeatureIDs(-1, ids);
    return ids;
}

// With the navigation tool, a click on the first selectable feature drawn
// along the view's middle row.
bool measureSelectAFeature()
{
    kvon::KvonView* view = measureView();
    kvon::KvonDocument* document = kvon::KvonApplication::Instance()->ActiveDocument();
    const auto selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection)
        return measureFail(QStringLiteral("no selection set"));
    for (int x = view->width() / 10; x < view->width() * 9 / 10; x += 4) {
        const QPoint pixel(x, view->height() / 2);
        kvon::ObjectInfo shown;
        if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(pixel.x(), pixel.y()), -1, nullptr, &shown)
            || shown.classFeatureID().featureID <= 0 || !selection->isSelectableClassID(shown.classFeatureID().classID))
            continue;
        measureClick(pixel);
        const std::vector<kvon::ClassFeatureID> ids = measureSelection();
        // The first click may only activate the window: click again.
        if (ids.empty())
            return false;
        if (ids.size() != 1)
            return measureFail(QStringLiteral("a click on a feature selected %1 features").arg(ids.size()));
        measureState().selected = ids.front();
        measureFlow().note(QStringLiteral("value selected %1").arg(ids.front().featureID));
        return true;
    }
    return measureFail(QStringLiteral("no feature drawn along the middle of the view"));
}

// The measuring clicks left the selection as it was.
bool measureSelectionKept(const QString& after)
{
    const std::vector<kvon::ClassFeatureID> ids = measureSelection();
    if (ids != std::vector<kvon::ClassFeatureID>{measureState().selected})
        return measureFail(QStringLiteral("%1 changed the selection (%2 features)").arg(after).arg(ids.size()));
    return true;
}

std::vector<Step> measureSteps()
{
    oriv::e2e::Flow& flow = measureFlow();
    std::vector<Step> steps;
    MeasureState& s = measureState();
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("drop hill.tif"), [&s] {
                         if (QApplication::activeModalWidget())
                             return false;
                         s.settled = oriv::e2e::SceneSettled();
                         return oriv::e2e::dropOnMainWindow(s.hill)
                                || measureFail(QStringLiteral("the main window does not take a drag of hill.tif"));
                     }});
    steps.push_back({QStringLiteral("the Type Terrain"),
                     [&flow, &s] { return oriv::e2e::pickSourceType(flow, QStringLiteral("Terrain"), s.listOpened); }});
    steps.push_back({QStringLiteral("Close & Refresh"), [&flow] {
                         kvon::DataSourceConfigurationDlg* dialog = oriv::e2e::sourceDialog(flow);
                         return dialog && oriv::e2e::clickCloseAndRefresh(flow, *dialog);
                     }});
    steps.push_back({QStringLiteral("the hill imported and drawn"), &measureHillImported});
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [&flow, &s] { return oriv::e2e::lookDownAsUser(s.look, flow, s.framesBefore); }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore;
                     }});
    steps.push_back({QStringLiteral("a feature selected"), &measureSelectAFeature});
    steps.push_back({QStringLiteral("Point-to-Point Distance"),
                     [] { return measureStart("action_Tools_Measure_Point2Point", "P2PDistTool"); }});
    steps.push_back({QStringLiteral("two points"), [] {
                         return measureTwoPoints() && measureSelectionKept(QStringLiteral("measuring a distance"));
                     }});
    steps.push_back({QStringLiteral("label in metres"), [] { return measureDistanceLabel(kvon::UOM_Meter, " m"); }});
    // Grabbing the view draws it as it is now, labels included.
    steps.push_back({QStringLiteral("label drawn"), &measureScreenshot});
    steps.push_back({QStringLiteral("label in feet"), [] { return measureDistanceLabel(kvon::UOM_Foot, " ft"); }});
    steps.push_back({QStringLiteral("metres again"), [] { return measureDistanceLabel(kvon::UOM_Meter, " m"); }});
    steps.push_back({QStringLiteral("Path Distance"),
                     [] { return measureStart("action_Tools_Measure_Polyline", "PathTool"); }});
    steps.push_back({QStringLiteral("three points and Return"), [] {
                         return measurePath() && measureSelectionKept(QStringLiteral("measuring a path"));
                     }});
    steps.push_back({QStringLiteral("Terrain Statistics"),
                     [] { return measureStart("action_Tools_Measure_Polygon", "PolygonTool"); }});
    steps.push_back({QStringLiteral("four corners and Return"), &measureTerrain});
    steps.push_back({QStringLiteral("three Escapes"), &measureEscapes});
    steps.push_back({QStringLiteral("Range Finder"),
                     [] { return measureStart("action_Tools_Measure_RangeFinder", "RangeFinderTool"); }});
    steps.push_back({QStringLiteral("a range reading stored"), &measureRangeClick});
    steps.push_back({QStringLiteral("the view beside it unchanged"), &measureRangeStored});
    steps.push_back({QStringLiteral("a live reading elsewhere"), &measureRangeLive});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("measuring flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = measureFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_MEASURE_MODEL", "ORIV_E2E_MEASURE_OUT"))
        return 0;
    flow.logName = QStringLiteral("measuring flow");
    QString error;
    measureState().hill = QDir(flow.out).filePath(QStringLiteral("hill.tif"));
    if (!QDir().mkpath(flow.out) || !measureWriteHill(measureState().hill, error)) {
        flow.finish(false, QStringLiteral("no hill written: ") + error);
        return 0;
    }
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = measureSteps();
    flow.timeoutDetail = [] {
        kvon::Tool* current = measureCurrentTool();
        return QStringLiteral("tool %1").arg(current ? current->objectName() : QStringLiteral("none"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
