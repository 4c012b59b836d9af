// A plug-in for the drainage-stack end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it
// with the navigation cube and the wheel, turns the wheel over Harbour
// Avenue's on-grade grate until it is drawn large enough to hit, clicks it
// where the view draws it and finds the property stack showing the drainage
// structure's panels with its name. It types a new name into the Name row:
// the model file holds it, Undo reads "Undo: Edit drainage structure", and
// one Undo puts the old name back. Then the stack shows the grate analysed
// on its road and the water spread is drawn along the gutter; the longer
// size chosen in the stack is stored and intercepts another share of the
// same flow, and one Undo gives the first size and its values back. A
// runoff coefficient of 0 typed into its row leaves the inlet without flow:
// the Analysis row says why and no result row stays on show without a
// value; the first coefficient typed back brings the analysis back.
// It writes status.txt in ORIV_E2E_DRAINSTACK_OUT ("inlet", "stack",
// "renamed", "analysis", "markup", "size" lines, then "ok <text>" or
// "failed <text>") and stack.png. ORIV_E2E_DRAINSTACK_MODEL names the model.
// Without the variables it does nothing.

#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eStack.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <QLabel>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/MeshBVH.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

const QString kDsInlet = QStringLiteral("Harbour Avenue Inlet 1");
const QString kDsRenamed = QStringLiteral("Gully North");
// Drawn this wide on screen, the inlet is easy to hit.
constexpr double kDsClickablePixels = 14.0;

oriv::e2e::Flow& dsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DsState {
    int framesBefore = 0;
    oriv::e2e::LookDownAsUser look{250.0};
    oriv::e2e::SceneSettled settled;
    int64_t inlet = -1;
    int wheels = 0;
    int framesAtWheel = -1;
    QPoint clickedAt;
    int clicks = 0;
    QElapsedTimer lastClick;
    QImage before; // the view before the click
    QImage drawn;  // with the inlet's markup
    QString sizeInFile;
    QString grateLength;
    // The first size's analysis, as the stack shows it.
    double designFlow = 0.0;
    double interceptedFlow = 0.0;
    double efficiency = 0.0;
    QString runoff; // the catchment's runoff coefficient as the stack shows it
};

DsState& dsState()
{
    static DsState state;
    return state;
}

bool dsFail(const QString& message)
{
    dsFlow().finish(false, message);
    return false;
}

kvon::ClassID dsConnectors()
{
    return oriv::e2e::activeView()->Db()->GetClassID(L"PipeConnector");
}

std::optional<QString> dsNameInFile()
{
    return oriv::e2e::modelFileText(dsFlow().model, "SELECT \"Name\" FROM \"PipeConnector\" WHERE \"ID\" = ?",
                                    dsState().inlet);
}

bool dsFindInlet()
{
    kvon::DatabaseTable table(oriv::e2e::activeView()->Db(), dsConnectors());
    if (!table.isValid() || !table.querySequential())
        return dsFail(QStringLiteral("the model has no pipe connectors"));
    while (table.readNext())
        if (table.get(L"Name").AsString() == kDsInlet.toStdWString())
            dsState().inlet = table.getID();
    table.endQuery();
    if (dsState().inlet < 0)
        return dsFail(QStringLiteral("the model has no %1").arg(kDsInlet));
    dsFlow().note(QStringLiteral("inlet %1").arg(dsState().inlet));
    return true;
}

// The inlet's drawn box, from the render list; empty while not drawn.
kvon::BBox3d dsInletBox()
{
    kvon::BBox3d box;
    const kvon::ClassID cls = dsConnectors();
    for (const auto& entry : oriv::e2e::activeGC()->renderList()->snapshot())
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                const kvon::ObjectInfo& o = mesh.triangleObject(t);
                if (o.classID() == cls && o.featureID() == dsState().inlet)
                    for (int k = 0; k < 3; ++k)
                        box.extend(mesh.position(mesh.indices[3 * t + k]));
            }
        }
    return box;
}

QPointF dsPixel(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPointF(s.x, s.y);
}

// The wheel over the inlet, a notch after each frame, until it is drawn
// wide enough to click (at most 25 notches).
bool dsZoomOnInlet()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    DsState& s = dsState();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtWheel || !s.settled())
        return false;
    const kvon::BBox3d box = dsInletBox();
    if (!box.isValid())
        return false;
    const QPointF a = dsPixel(box.min), b = dsPixel(box.max), at = dsPixel(box.center());
    if (!QRectF(view->rect()).contains(at))
        return dsFail(QStringLiteral("the inlet is outside the view"));
    if (std::hypot(a.x() - b.x(), a.y() - b.y()) >= kDsClickablePixels)
        return true;
    if (s.wheels == 25)
        return dsFail(QStringLiteral("the inlet is still small after 25 notches of the wheel"));
    ++s.wheels;
    s.framesAtWheel = view->renderedFrames();
    QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return false;
}

// A point of the grate on its road side, 0.42 m out from its rim at the
// curb face (the grate spans 0.05 to 0.55 m of its frame): where the gutter
// rises above the rim.
std::optional<Vec3d> dsGratePoint()
{
    kvon::CityObject row(oriv::e2e::activeView()->Db(), dsConnectors());
    kvon::GeometryBuffer g;
    if (!row.queryID(dsState().inlet) || !row.getGeometryBuffer(g) || g.point_count() != 1)
        return std::nullopt;
    const double angle = row.get(L"ModelRotateZ").AsReal() * M_PI / 180.0;
    row.endQuery();
    const Vec3d rim = g.GetPoint(0);
    return Vec3d(rim.x - std::sin(angle) * 0.42, rim.y + std::cos(angle) * 0.42, rim.z + 0.04);
}

// The inlet clicked on its grate, where the gutter rises to meet it: the
// view must draw the grate there, not the road around it.
bool dsClickInlet()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        return false;
    }
    const std::optional<Vec3d> grate = dsGratePoint();
    if (!grate)
        return dsFail(QStringLiteral("the inlet's point was not read"));
    const QPoint at = dsPixel(*grate).toPoint();
    const QRect around = QRect(at, QSize(1, 1)).adjusted(-1, -1, 1, 1) & view->rect();
    const std::optional<QPoint> pixel =
        around.isEmpty() ? std::nullopt
                         : oriv::e2e::featureDrawnPixel(around, kvon::ClassFeatureID(dsConnectors(), dsState().inlet));
    if (!pixel)
        return dsFail(QStringLiteral("the view draws something else over the grate at %1,%2").arg(at.x()).arg(at.y()));
    dsState().clickedAt = *pixel;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *pixel);
    dsState().clicks = 1;
    dsState().lastClick.start();
    return true;
}

bool dsSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    DsState& s = dsState();
    std::vector<kvon::ClassFeatureID> ids;
    view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    if (ids.empty() && s.clicks == 1 && s.lastClick.elapsed() > 1500) {
        // The first click only activated the window.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.clickedAt);
        s.clicks = 2;
    }
    return ids.size() == 1 && ids.front() == kvon::ClassFeatureID(dsConnectors(), s.inlet);
}

QString dsStackTitle()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    return stack ? QString::fromStdString(stack->getAssetType()) : QString();
}

// The visible texts of the stack's labels that read one of `texts`.
QStringList dsLabelsReading(const QStringList& texts)
{
    QStringList found;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (column)
        for (QLabel* label : column->findChildren<QLabel*>())
            if (label->isVisibleTo(column) && texts.contains(label->text()))
                found << label->text();
    return found;
}

// The stack shows the drainage structure's panels, titled, with the name.
bool dsStackShows(const QString& name)
{
    if (dsStackTitle() != QLatin1String("Drainage Structure") || oriv::e2e::stackShown(QStringLiteral("Name")) != name)
        return false;
    const QStringList titles = {QStringLiteral("Part"), QStringLiteral("Elevations"), QStringLiteral("Catchment"),
                                QStringLiteral("Analysis")};
    const QStringList tags = {QStringLiteral("part"), QStringLiteral("elevations"), QStringLiteral("catchment"),
                              QStringLiteral("analysis")};
    if (!dsLabelsReading(tags).isEmpty())
        return dsFail(QStringLiteral("the stack titles panels by their tags: %1").arg(dsLabelsReading(tags).join(QStringLiteral(", "))));
    if (dsLabelsReading(titles).size() < titles.size())
        return false;
    dsFlow().note(QStringLiteral("stack %1: %2").arg(dsStackTitle(), name));
    return true;
}

bool dsShot()
{
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    frame.save(QDir(dsFlow().out).filePath(QStringLiteral("stack.png")));
    return true;
}

bool dsFileHolds(const QString& name)
{
    const std::optional<QString> stored = dsNameInFile();
    if (!stored || *stored != name)
        return false;
    dsFlow().note(QStringLiteral("renamed in the file: %1").arg(name));
    return true;
}


std::optional<QString> dsSizeInFile()
{
    return oriv::e2e::modelFileText(dsFlow().model, "SELECT \"PartSizeId\" FROM \"PipeConnector\" WHERE \"ID\" = ?",
                                    dsState().inlet);
}

// The number a stack row shows; NaN when it shows none.
double dsRowNumber(const QString& title)
{
    auto* row = oriv::e2e::stackRow(title);
    bool ok = false;
    const double value = row ? row->valueEditor()->text().toDouble(&ok) : 0.0;
    return ok ? value : std::nan("");
}

kvon::LabeledDropdownQWidget* dsSizeDropdown()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    for (auto* dropdown : column->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String("Size") && dropdown->isVisibleTo(column))
            return dropdown;
    return nullptr;
}

std::vector<std::string> dsMarkupLayers()
{
    const auto water = kvon::DynamicServiceManager::getService<kvon::ModelCore::IWaterUtilityServices>();
    return water ? water->markupLayers() : std::vector<std::string>();
}

// The part rows and the analysis of a grate on the road: flow to it, part
// of it intercepted.
bool dsAnalysisShown()
{
    DsState& s = dsState();
    const QString family = oriv::e2e::stackShown(QStringLiteral("Family"));
    kvon::LabeledDropdownQWidget* size = dsSizeDropdown();
    const QString grate = oriv::e2e::stackShown(QStringLiteral("Grate length"));
    if (family.isEmpty() || !size || size->selectedItemLabel()->text().isEmpty() || grate.isEmpty())
        return false;
    const QString note = oriv::e2e::stackShown(QStringLiteral("Catchment"));
    if (!note.isEmpty())
        return dsFail(QStringLiteral("the grate on the road has the note '%1'").arg(note));
    const double design = dsRowNumber(QStringLiteral("Design flow (L/s)"));
    const double intercepted = dsRowNumber(QStringLiteral("Intercepted flow (L/s)"));
    const double efficiency = dsRowNumber(QStringLiteral("Efficiency"));
    if (!(design > 0.0 && intercepted > 0.0 && efficiency > 0.0 && efficiency < 1.0))
        return false;
    s.designFlow = design;
    s.interceptedFlow = intercepted;
    s.efficiency = efficiency;
    s.grateLength = grate;
    s.runoff = oriv::e2e::stackShown(QStringLiteral("Runoff coefficient"));
    s.sizeInFile = dsSizeInFile().value_or(QString());
    dsFlow().note(QStringLiteral("analysis %1 %2 grate %3 design %4 intercepted %5 efficiency %6")
                      .arg(family, size->selectedItemLabel()->text(), grate)
                      .arg(design)
                      .arg(intercepted)
                      .arg(efficiency));
    return true;
}

// Pixels that differ between two frames round the inlet, where its gutter
// runs, leaving out the inlet's own highlight.
int dsChangedAlongGutter(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QPoint at = dsState().clickedAt;
    const QRect inlet(at - QPoint(30, 30), QSize(61, 61));
    const QRect around = QRect(at - QPoint(150, 150), QSize(301, 301)) & a.rect();
    int changed = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!inlet.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return changed;
}

bool dsMarkupDrawn()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const std::vector<std::string> layers = dsMarkupLayers();
    if (std::find(layers.begin(), layers.end(), "WaterSpread") == layers.end())
        return false;
    const QImage frame = oriv::e2e::screenFrame(*view);
    const int changed = dsChangedAlongGutter(dsState().before, frame);
    if (changed < 30)
        return false;
    dsState().drawn = frame;
    dsFlow().note(QStringLiteral("markup %1 layers, %2 pixels along the gutter").arg(layers.size()).arg(changed));
    return true;
}

bool dsOpenSizes()
{
    kvon::LabeledDropdownQWidget* size = dsSizeDropdown();
    if (!size || !size->getEditable())
        return false;
    QTest::mouseClick(static_cast<QWidget*>(size->dropdownButton()), Qt::LeftButton);
    return true;
}

// Another size of the family, clicked in the opened list.
bool dsChooseOtherSize()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            if (row->isVisible() && !row->isSelected() && row->width() > 0) {
                QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
                return true;
            }
    return false;
}

// The size in the file and the stack's grate and analysis: the other size
// intercepts another share of the same flow; the first size its own again.
bool dsSizeStored(bool changed)
{
    const DsState& s = dsState();
    const QString stored = dsSizeInFile().value_or(QString());
    if (stored.isEmpty() || (stored != s.sizeInFile) != changed)
        return false;
    const QString grate = oriv::e2e::stackShown(QStringLiteral("Grate length"));
    if (grate.isEmpty() || (grate != s.grateLength) != changed)
        return false;
    const double design = dsRowNumber(QStringLiteral("Design flow (L/s)"));
    const double intercepted = dsRowNumber(QStringLiteral("Intercepted flow (L/s)"));
    const double efficiency = dsRowNumber(QStringLiteral("Efficiency"));
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); };
    if (!same(design, s.designFlow) || same(intercepted, s.interceptedFlow) == changed
        || same(efficiency, s.efficiency) == changed)
        return false;
    dsFlow().note(QStringLiteral("size in the file: %1 grate %2 design %3 intercepted %4 efficiency %5")
                      .arg(stored, grate)
                      .arg(design)
                      .arg(intercepted)
                      .arg(efficiency));
    return true;
}

// The titles of the catchment and analysis result rows that the stack
// shows; only those without a value with `emptyOnly`.
QStringList dsResultRowsShown(bool emptyOnly)
{
    QStringList shown;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return shown;
    const QStringList results = {QStringLiteral("Rainfall intensity"), QStringLiteral("Design flow"),
                                 QStringLiteral("Intercepted flow"),   QStringLiteral("Bypass flow"),
                                 QStringLiteral("Efficiency"),         QStringLiteral("Spread"),
                                 QStringLiteral("Depth")};
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
            row && row->isVisibleTo(column) && (!emptyOnly || row->valueEditor()->text().trimmed().isEmpty()))
            for (const QString& result : results)
                if (row->titleLabel()->text().startsWith(result))
                    shown << row->titleLabel()->text();
    return shown;
}

// With a runoff coefficient of 0 the inlet's own catchment gives no flow:
// the inlet is still analysed, with what passes the inlets upstream, so no
// Analysis row gives a reason and no result row is left without a value.
bool dsNoRunoffStillAnalysed()
{
    const DsState& s = dsState();
    const double design = dsRowNumber(QStringLiteral("Design flow (L/s)"));
    if (!(design >= 0.0 && design < 0.98 * s.designFlow))
        return false;
    if (oriv::e2e::stackRow(QStringLiteral("Analysis")))
        return dsFail(QStringLiteral("the inlet without runoff shows the Analysis row '%1'")
                          .arg(oriv::e2e::stackShown(QStringLiteral("Analysis"))));
    const QStringList empty = dsResultRowsShown(true);
    if (!empty.isEmpty())
        return dsFail(QStringLiteral("the inlet without runoff shows the empty rows %1")
                          .arg(empty.join(QStringLiteral(", "))));
    dsFlow().note(QStringLiteral("analysis without runoff: design %1; runoff coefficient %2; rows with a value: %3")
                      .arg(design)
                      .arg(oriv::e2e::stackShown(QStringLiteral("Runoff coefficient")),
                           dsResultRowsShown(false).join(QStringLiteral(", "))));
    return true;
}

// The first coefficient typed back as the row showed it (rounded): the
// analysis and its rows again, the reason's row gone.
bool dsAnalysedAgain()
{
    const DsState& s = dsState();
    const double design = dsRowNumber(QStringLiteral("Design flow (L/s)"));
    if (!(std::abs(design - s.designFlow) <= 0.02 * s.designFlow))
        return false;
    if (oriv::e2e::stackRow(QStringLiteral("Analysis")))
        return dsFail(QStringLiteral("the analysed inlet still shows the Analysis row '%1'")
                          .arg(oriv::e2e::stackShown(QStringLiteral("Analysis"))));
    dsFlow().note(QStringLiteral("analysis run again: design %1, %2 result rows")
                      .arg(design)
                      .arg(dsResultRowsShown(false).size()));
    return true;
}

// The user's units changed while the inlet is shown: the stack shows it
// again in them, captions and values alike.
bool dsShownInUnits(kvon::UnitCulture culture)
{
    const bool imperial = culture == kvon::UC_Imperial;
    const QString flowRow = imperial ? QStringLiteral("Design flow (ft\u00B3/s)") : QStringLiteral("Design flow (L/s)");
    if (!oriv::e2e::stackRow(flowRow))
        return false;
    const double design = dsRowNumber(flowRow);
    // 28.3168 litres to the cubic foot.
    const double expected = imperial ? dsState().designFlow / 28.316846592 : dsState().designFlow;
    if (!(std::abs(design - expected) <= 0.02 * expected))
        return false;
    dsFlow().note(QStringLiteral("%1 units: %2 %3").arg(imperial ? "imperial" : "metric", flowRow).arg(design));
    return true;
}

bool dsMarkupCleared()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (!dsMarkupLayers().empty())
        return false;
    // The frame drawn with the markup differs where the markup was.
    const QImage frame = oriv::e2e::screenFrame(*view);
    const int left = dsChangedAlongGutter(dsState().drawn, frame);
    if (left < 30)
        return false;
    dsFlow().note(QStringLiteral("markup cleared, %1 pixels gone").arg(left));
    return true;
}

std::vector<Step> dsSteps()
{
    oriv::e2e::Flow& flow = dsFlow();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [] { return dsState().settled(); }});
    steps.push_back({QStringLiteral("look down with the cube and the wheel"),
                     [] { return oriv::e2e::lookDownAsUser(dsState().look, dsFlow(), dsState().framesBefore); }});
    steps.push_back({QStringLiteral("the inlet in the file"), &dsFindInlet});
    steps.push_back({QStringLiteral("the wheel over the inlet"), &dsZoomOnInlet});
    steps.push_back({QStringLiteral("the view before the click"), [] {
                         dsState().before = oriv::e2e::screenFrame(*oriv::e2e::activeView());
                         return !dsState().before.isNull();
                     }});
    steps.push_back({QStringLiteral("the inlet clicked"), &dsClickInlet});
    steps.push_back({QStringLiteral("the inlet selected"), &dsSelected});
    steps.push_back({QStringLiteral("the stack shows the inlet"), [] { return dsStackShows(kDsInlet); }});
    steps.push_back({QStringLiteral("the stack's screenshot"), &dsShot});
    steps.push_back({QStringLiteral("a new name typed"),
                     [] { return oriv::e2e::typeIntoRow(QStringLiteral("Name"), kDsRenamed); }});
    steps.push_back({QStringLiteral("the file holds the new name"), [] { return dsFileHolds(kDsRenamed); }});
    steps.push_back({QStringLiteral("Undo: Edit drainage structure"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit drainage structure"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the file holds the old name"), [] { return dsFileHolds(kDsInlet); }});
    steps.push_back({QStringLiteral("the stack shows the old name"), [] { return dsStackShows(kDsInlet); }});
    steps.push_back({QStringLiteral("the stack shows the part and its analysis"), &dsAnalysisShown});
    steps.push_back({QStringLiteral("the markup drawn"), &dsMarkupDrawn});
    steps.push_back({QStringLiteral("the size list opened"), &dsOpenSizes});
    steps.push_back({QStringLiteral("another size chosen"), &dsChooseOtherSize});
    steps.push_back({QStringLiteral("the file holds the other size"), [] { return dsSizeStored(true); }});
    steps.push_back({QStringLiteral("Undo: Edit drainage structure"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit drainage structure"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the file holds the first size"), [] { return dsSizeStored(false); }});
    steps.push_back({QStringLiteral("a runoff coefficient of 0 typed"),
                     [] { return oriv::e2e::typeIntoRow(QStringLiteral("Runoff coefficient"), QStringLiteral("0")); }});
    steps.push_back({QStringLiteral("the inlet without runoff is still analysed"), &dsNoRunoffStillAnalysed});
    steps.push_back({QStringLiteral("the first runoff coefficient typed back"), [] {
                         return oriv::e2e::typeIntoRow(QStringLiteral("Runoff coefficient"), dsState().runoff);
                     }});
    steps.push_back({QStringLiteral("the analysis shown again"), &dsAnalysedAgain});
    steps.push_back({QStringLiteral("imperial units chosen"), [] {
                         kvon::KvonApplication::Instance()->SetUnitCulture(kvon::UC_Imperial);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stack in imperial units"), [] { return dsShownInUnits(kvon::UC_Imperial); }});
    steps.push_back({QStringLiteral("metric units chosen"), [] {
                         kvon::KvonApplication::Instance()->SetUnitCulture(kvon::UC_Metric);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stack in metric units"), [] { return dsShownInUnits(kvon::UC_Metric); }});
    steps.push_back(oriv::e2e::triggerStep("action_Edit_Unselect_All"));
    steps.push_back({QStringLiteral("the markup cleared"), &dsMarkupCleared});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drainage stack flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = dsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAINSTACK_MODEL", "ORIV_E2E_DRAINSTACK_OUT"))
        return 0;
    flow.logName = QStringLiteral("drainage stack flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = dsSteps();
    flow.timeoutDetail = [] {
        const std::optional<QString> name = dsState().inlet >= 0 ? dsNameInFile() : std::nullopt;
        return QStringLiteral("stack '%1' name row '%2', file '%3', %4 notches")
            .arg(dsStackTitle(), oriv::e2e::stackShown(QStringLiteral("Name")), name.value_or(QString()))
            .arg(dsState().wheels);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
