// A plug-in for the road-stack grading end-to-end test, built only with the
// tests. In the real program, on the sample model as it opens:
// - draws a straight design road with the palette's Design Roads tool (two
//   clicks, Return) and measures its drawn surface across its middle;
// - the stack's Lanes Forward mode, "Lanes" set to 2: the road's lane zone
//   has two lanes forward, one undo step, and the drawn road is a lane
//   (3.5 m) wider to its right;
// - the stack's Grading mode, "Grading Method" set to "Fixed Slope": both
//   sides graded at 3 to 1; then the slope the right side is drawn with
//   (its cut or its fill) typed as 1 to 1 in its row: stored, and the drawn
//   side slope as steep;
// - the Benching rows: "Number of Benches" 2 and "Bench Height" 0.05 m:
//   stored, each a step, and the right slope drawn with level benches;
//   "Number of Benches" 0: the plain slope again;
// - Undo: the slope of 3 to 1 again, in the file and drawn;
// - the right side's grading zone clicked on its drawn slope: its station
//   labels stand at the road's right edge, above and left of their ticks
//   seen from 100 m, and show no more from 500 m, beyond their range.
// It writes status.txt in ORIV_E2E_STACKGRADING_OUT ("road ...", "drawn
// ...", "lanes ...", "graded ...", "steepened ...", "undone ...", "labels
// ..." lines, "benches ...", "benched ...", then "ok <text>" or "failed
// <text>"), steepened.png, benched.png,
// labels_near.png and labels_far.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eStack.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& sgFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Across the road's middle: how far its surface reaches to each side, and
// the right side slope drawn there (its kind, and how steep its faces are).
struct SgDrawn {
    double left = 0.0, right = 0.0;
    bool slopeInCut = false;
    double slope = 0.0; // rise per run, the faces' area-weighted mean
    double slopeArea = 0.0;
    double flatArea = 0.0; // of the right slope's faces that run level: its benches
    double z = 0.0; // the surface's height across the middle
    double slopeReach = 0.0; // how far right of the line the right slope's faces reach
};

struct SgState {
    oriv::e2e::SceneSettled settled;
    qint64 definitionsBefore = -1;
    int64_t definition = -1;
    int64_t roadRow = -1;
    SgDrawn before, widened;
    QString undoBefore;
    QString slopeRow; // "Cut Slope" or "Fill Slope"
    std::optional<kvon::ViewPoint> viewBefore; // before the camera went to the labels
    int labelFrames = 0;
};

SgState& sgState()
{
    static SgState state;
    return state;
}

bool sgFail(const QString& message)
{
    sgFlow().finish(false, message);
    return false;
}

std::optional<double> sgStored(const char* path)
{
    return oriv::e2e::modelFileValue(sgFlow().model,
                                     QByteArray("SELECT json_extract(\"DesignGeometry\", '") + path
                                         + "') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
                                     sgState().definition);
}

std::shared_ptr<const kvon::ModelCore::IHorizGeomInfo> sgLine()
{
    return oriv::e2e::designRoadLine(sgState().definition);
}

bool sgMiddle(Vec3d& point, Vec3d& direction)
{
    const auto line = sgLine();
    kvon::ModelCore::HorizLocation at;
    if (!line || !line->getPointAtStation(line->getStartStation() + line->getLength() / 2.0, point)
        || !line->getGeomDataNearPoint(point, at))
        return false;
    const double d = std::hypot(at.direction.x, at.direction.y);
    if (!(d > 0.0))
        return false;
    direction = Vec3d(at.direction.x / d, at.direction.y / d, 0.0);
    return true;
}

bool sgSameRgb(const kvon::Color& a, const kvon::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The road's triangles as the view draws them, within 8 m along of its
// middle: the surface crossing the line across there, the right slope's faces.
std::optional<SgDrawn> sgDrawn()
{
    Vec3d centre, t;
    kvon::KvonDocument* doc = kvon::KvonApplication::Instance()->ActiveDocument();
    const kvon::Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    if (!db || !sgMiddle(centre, t))
        return std::nullopt;
    const kvon::ClassID roads = db->GetClassID(L"Road");
    const kvon::Color cut = kvon::TileMeshGenerator::CutColor(), fill = kvon::TileMeshGenerator::FillColor();
    SgDrawn drawn;
    bool surface = false;
    double cutArea = 0.0, fillArea = 0.0, cutSum = 0.0, fillSum = 0.0;
    for (const auto& entry : oriv::e2e::activeGC()->renderList()->snapshot())
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            for (size_t i = 0; i < mesh.triangleCount(); ++i) {
                const kvon::ObjectInfo& o = mesh.triangleObject(i);
                if (o.classID() != roads || o.featureID() != sgState().roadRow)
                    continue;
                double a[3], r[3], z[3];
                for (int k = 0; k < 3; ++k) {
                    const Vec3d p = mesh.position(mesh.indices[3 * i + k]);
                    const double dx = p.x - centre.x, dy = p.y - centre.y;
                    a[k] = dx * t.x + dy * t.y;
                    r[k] = dx * t.y - dy * t.x;
                    z[k] = p.z;
                }
                if (std::abs((a[0] + a[1] + a[2]) / 3.0) > 8.0)
                    continue;
                const kvon::Color c = mesh.colors.empty() ? kvon::Color() : mesh.colors[mesh.indices[3 * i]];
                const bool isCut = sgSameRgb(c, cut), isFill = sgSameRgb(c, fill);
                if (!isCut && !isFill) {
                    for (int k = 0; k < 3; ++k) {
                        const int j = (k + 1) % 3;
                        if ((a[k] < 0.0) == (a[j] < 0.0) || a[k] == a[j])
                            continue;
                        const double along = (0.0 - a[k]) / (a[j] - a[k]);
                        const double right = r[k] + (r[j] - r[k]) * along;
                        drawn.z = z[k] + (z[j] - z[k]) * along;
                        drawn.right = std::max(drawn.right, right);
                        drawn.left = std::max(drawn.left, -right);
                        surface = true;
                    }
                    continue;
                }
                if ((r[0] + r[1] + r[2]) / 3.0 <= 0.0)
                    continue; // the left side
                drawn.slopeReach = std::max({drawn.slopeReach, r[0], r[1], r[2]});
                // The face's plane z = c + ga a + gr r: its fall across the road.
                const double ua = a[1] - a[0], ur = r[1] - r[0], uz = z[1] - z[0];
                const double va = a[2] - a[0], vr = r[2] - r[0], vz = z[2] - z[0];
                const double det = ua * vr - ur * va;
                if (std::abs(det) < 1e-9)
                    continue;
                const double gr = (ua * vz - uz * va) / det;
                const double area = std::abs(det) / 2.0;
                if (std::abs(gr) < 0.01)
                    drawn.flatArea += area;
                (isCut ? cutArea : fillArea) += area;
                (isCut ? cutSum : fillSum) += area * std::abs(gr);
            }
        }
    if (!surface)
        return std::nullopt;
    drawn.slopeInCut = cutArea >= fillArea;
    drawn.slopeArea = std::max(cutArea, fillArea);
    drawn.slope = drawn.slopeArea > 0.0 ? (drawn.slopeInCut ? cutSum : fillSum) / drawn.slopeArea : 0.0;
    return drawn;
}

QString sgText(const SgDrawn& d)
{
    return QStringLiteral("left %1 right %2, right slope %3 %4 over %5 m2, %6 m2 level")
        .arg(d.left, 0, 'f', 2)
        .arg(d.right, 0, 'f', 2)
        .arg(d.slopeInCut ? "cut" : "fill")
        .arg(d.slope, 0, 'f', 3)
        .arg(d.slopeArea, 0, 'f', 1)
        .arg(d.flatArea, 0, 'f', 2);
}

qint64 sgDefinitions()
{
    return oriv::e2e::designRoadCount(sgFlow().model);
}

bool sgDrawRoad()
{
    sgState().definitionsBefore = sgDefinitions();
    oriv::e2e::drawAcrossView();
    return true;
}

bool sgRoadStored()
{
    SgState& s = sgState();
    if (!oriv::e2e::designRoadStored(sgFlow().model, s.definitionsBefore, s.definition, s.roadRow))
        return false;
    const auto line = sgLine();
    if (s.roadRow < 0 || !line)
        return sgFail(QStringLiteral("the drawn road has no road row or line"));
    sgFlow().note(QStringLiteral("road drawn %1, %2 m").arg(s.definition).arg(line->getLength(), 0, 'f', 1));
    return true;
}

bool sgMeasureBefore()
{
    SgState& s = sgState();
    const auto d = s.settled() ? sgDrawn() : std::nullopt;
    if (!d)
        return false;
    s.before = *d;
    sgFlow().note(QStringLiteral("drawn before: %1").arg(sgText(*d)));
    if (std::abs(d->left - d->right) > 0.05 || d->right < 1.0)
        return sgFail(QStringLiteral("the new road is not drawn centred on its line"));
    return true;
}

// The stack's visible row of that title and widget type.
template <class Row>
Row* sgRow(const QString& title)
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
        if (auto* row = dynamic_cast<Row*>(child);
            row && QString::fromStdString(row->getTitle()) == title && row->isVisibleTo(column))
            return row;
    return nullptr;
}

// A number typed into a spin-box row as the user types it: a click into
// it, the text over what it showed, then Return.
template <class Row>
bool sgType(const QString& title, const QString& text)
{
    Row* row = sgRow<Row>(title);
    if (!row || !row->isEnabled() || !row->editable())
        return false;
    QLineEdit* edit = row->spinBox()->template findChild<QLineEdit*>();
    if (!edit)
        return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool sgSetLanes()
{
    sgState().undoBefore = oriv::e2e::undoText();
    return sgType<kvon::uiplatform::qt::LabeledSpinBoxQWidget>(QStringLiteral("Lanes"), QStringLiteral("2"));
}

bool sgLanesWidened()
{
    SgState& s = sgState();
    if (sgStored("$.Zones.LanesForward[0].Value").value_or(0) != 2 || oriv::e2e::undoText() == s.undoBefore
        || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || d->right < s.before.right + 3.0)
        return false;
    s.widened = *d;
    sgFlow().note(QStringLiteral("lanes 2 stored, %1, drawn: %2").arg(oriv::e2e::undoText(), sgText(*d)));
    if (std::abs(d->right - s.before.right - 3.5) > 0.05 || std::abs(d->left - s.before.left) > 0.05)
        return sgFail(QStringLiteral("the road is drawn %1, not a lane wider to its right").arg(sgText(*d)));
    return true;
}

bool sgOpenMethods()
{
    auto* method = sgRow<kvon::LabeledDropdownQWidget>(QStringLiteral("Grading Method"));
    if (!method || !method->getEditable())
        return false;
    if (method->selectedItemLabel()->text() != QLatin1String("Fixed Width"))
        return sgFail(QStringLiteral("a new road's grading shows '%1'").arg(method->selectedItemLabel()->text()));
    sgState().undoBefore = oriv::e2e::undoText();
    QTest::mouseClick(static_cast<QWidget*>(method->dropdownButton()), Qt::LeftButton);
    return true;
}

bool sgChooseFixedSlope()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            for (QLabel* label : row->findChildren<QLabel*>())
                if (row->isVisible() && label->text() == QLatin1String("Fixed Slope")) {
                    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
                    return true;
                }
    return false;
}

// What a slope ratio is typed as in the user's slope unit.
QString sgSlopeText(double ratio)
{
    if (kvon::UnitsManager::getUnit(kvon::UT_Slope) == kvon::Unit(45))
        return QString::number(ratio * 100.0);
    return QString::number(1.0 / ratio);
}

// Both sides stored at 3 to 1, and the right side drawn so.
bool sgGraded()
{
    SgState& s = sgState();
    for (const char* path : {"$.Zones.GradingSideA[0].Value.gradingComponent.fillSlope",
                             "$.Zones.GradingSideB[0].Value.gradingComponent.cutSlope"})
        if (std::abs(sgStored(path).value_or(0.0) - 1.0 / 3.0) > 1e-9)
            return false;
    if (oriv::e2e::undoText() == s.undoBefore || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || d->slopeArea < 0.5 || std::abs(d->slope - 1.0 / 3.0) > 0.02)
        return false;
    s.slopeRow = d->slopeInCut ? QStringLiteral("Cut Slope") : QStringLiteral("Fill Slope");
    sgFlow().note(QStringLiteral("graded at fixed slopes, %1, drawn: %2").arg(oriv::e2e::undoText(), sgText(*d)));
    return true;
}

// The selected grading zone's station labels (the labels with a range of
// camera distances); none while no zone shows them.
std::vector<kvon::AnnoID> sgStationLabels()
{
    std::vector<kvon::AnnoID> ids;
    kvon::AnnoAPI* anno = oriv::e2e::activeGC() ? oriv::e2e::activeGC()->getAnnoAPI() : nullptr;
    // Ids are handed out one after another.
    for (kvon::AnnoID id = 0, seen = 0; anno && id < 100000 && seen < kvon::AnnoID(anno->count()); ++id) {
        if (!anno->isValid(id))
            continue;
        ++seen;
        const kvon::AnnoConfig* config = anno->config(id);
        if (anno->isShown(id) && !anno->content(id).empty() && config && config->rangeMax > config->rangeMin)
            ids.push_back(id);
    }
    return ids;
}

// A point of the right side's grading zone at the road's middle: 5 m out
// from the road's edge, within the band the zone takes up to its limit.
std::optional<Vec3d> sgOnRightSlope()
{
    Vec3d centre, t;
    const auto d = sgDrawn();
    if (!d || !sgMiddle(centre, t))
        return std::nullopt;
    // Half way down the drawn slope: a zone is picked over its slope alone.
    const double out = d->slopeReach > d->right + 0.2 ? (d->right + d->slopeReach) / 2.0 : d->right + 5.0;
    const Vec3d at = centre + Vec3d(t.y, -t.x, 0.0) * out;
    return Vec3d(at.x, at.y, d->z);
}

// The camera 60 m over the right side's grading, then a click on it (once
// a few frames are drawn): the grading zone there selected, with its labels.
bool sgLookAtSlope()
{
    SgState& s = sgState();
    const std::optional<Vec3d> at = sgOnRightSlope();
    if (!at)
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    s.viewBefore = gc->camera()->viewPoint();
    s.labelFrames = oriv::e2e::activeView()->renderedFrames();
    gc->camera()->setViewPoint(kvon::ViewPoint(*at + Vec3d(0.0, 0.0, 60.0), *at, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

bool sgClickSlope()
{
    oriv::e2e::activeView()->postUpdate();
    const std::optional<Vec3d> at = sgOnRightSlope();
    if (!at || oriv::e2e::activeView()->renderedFrames() < sgState().labelFrames + 4)
        return false;
    const QPoint pixel = oriv::e2e::screenPoint(*at);
    oriv::e2e::focusView();
    oriv::e2e::clickView(pixel);
    return true;
}

// The camera `height` m over the first station label, looking down; the
// frames drawn before noted.
bool sgLookAtLabels(double height)
{
    SgState& s = sgState();
    const std::vector<kvon::AnnoID> ids = sgStationLabels();
    if (ids.size() < 2)
        return false;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    const Vec3d at = gc->getAnnoAPI()->anchor(ids.front());
    // They belong to the zone clicked: its length label runs along the
    // road's right edge.
    Vec3d centre, t;
    const auto line = sgLine();
    if (!sgMiddle(centre, t) || !line)
        return false;
    const std::wstring length =
        kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(line->getLength(), true, false).toStdWString();
    kvon::AnnoAPI* anno = gc->getAnnoAPI();
    std::optional<double> across;
    for (kvon::AnnoID id = 0, seen = 0; id < 100000 && seen < kvon::AnnoID(anno->count()); ++id) {
        if (!anno->isValid(id))
            continue;
        ++seen;
        if (anno->isShown(id) && anno->content(id) == length) {
            const Vec3d p = anno->anchor(id);
            across = (p.x - centre.x) * t.y - (p.y - centre.y) * t.x;
        }
    }
    if (!across || *across < 1.0)
        return sgFail(QStringLiteral("the zone's length label stands %1 m right of the line, not along the right slope")
                          .arg(across.value_or(NAN), 0, 'f', 2));
    s.labelFrames = oriv::e2e::activeView()->renderedFrames();
    gc->camera()->setViewPoint(kvon::ViewPoint(at + Vec3d(0.0, 0.0, height), at, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

// A few frames on: the station labels in the view stand above and left of
// their anchors from near, and none shows from beyond their range, the
// shot saved as `shot`.
bool sgLabelsShown(bool near, const char* shot)
{
    SgState& s = sgState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() < s.labelFrames + 4)
        return false;
    oriv::e2e::screenFrame(*view).save(QDir(sgFlow().out).filePath(QLatin1String(shot)));
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    kvon::AnnoAPI* anno = gc->getAnnoAPI();
    QStringList seen;
    int onScreen = 0, placed = 0, hidden = 0;
    const std::vector<kvon::AnnoID> ids = sgStationLabels();
    for (const kvon::AnnoID id : ids) {
        const kvon::BBox<2, float> box = anno->getAnnoScreenBBox(id);
        const Vec3d pixel = gc->world2Screen(anno->anchor(id));
        const bool inView = view->rect().contains(QPoint(int(pixel.x), int(pixel.y)));
        onScreen += inView;
        hidden += box.isEmpty();
        placed += inView && !box.isEmpty() && box.max.x < pixel.x && box.max.y < pixel.y;
        seen << QStringLiteral("'%1' box %2,%3..%4,%5 anchor %6,%7")
                    .arg(QString::fromStdWString(anno->content(id)))
                    .arg(box.min.x).arg(box.min.y).arg(box.max.x).arg(box.max.y)
                    .arg(pixel.x, 0, 'f', 0).arg(pixel.y, 0, 'f', 0);
    }
    if (near)
        sgFlow().note(QStringLiteral("labels near station labels %1 in view %2 above left %3: %4")
                          .arg(ids.size()).arg(onScreen).arg(placed).arg(seen.join(QStringLiteral("; "))));
    else
        sgFlow().note(QStringLiteral("labels far station labels %1 hidden %2: %3")
                          .arg(ids.size()).arg(hidden).arg(seen.join(QStringLiteral("; "))));
    if (near && (onScreen == 0 || placed != onScreen))
        return sgFail(QStringLiteral("the station labels do not stand above and left of their ticks"));
    if (!near && hidden != int(ids.size()))
        return sgFail(QStringLiteral("the station labels show from beyond their range"));
    return true;
}

bool sgSteepen()
{
    SgState& s = sgState();
    auto* row = sgRow<kvon::uiplatform::qt::LabeledDoubleSpinBoxQWidget>(s.slopeRow);
    if (!row)
        return false;
    if (std::abs(row->getValue() - sgSlopeText(1.0 / 3.0).toDouble()) > 0.01)
        return sgFail(QStringLiteral("'%1' shows %2").arg(s.slopeRow).arg(row->getValue()));
    s.undoBefore = oriv::e2e::undoText();
    return sgType<kvon::uiplatform::qt::LabeledDoubleSpinBoxQWidget>(s.slopeRow, sgSlopeText(1.0));
}

QByteArray sgSlopePath(const SgState& s)
{
    return s.slopeRow == QLatin1String("Cut Slope") ? "$.Zones.GradingSideB[0].Value.gradingComponent.cutSlope"
                                                    : "$.Zones.GradingSideB[0].Value.gradingComponent.fillSlope";
}

bool sgSteepened()
{
    SgState& s = sgState();
    if (std::abs(sgStored(sgSlopePath(s).constData()).value_or(0.0) - 1.0) > 1e-6
        || oriv::e2e::undoText() == s.undoBefore || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || d->slopeArea < 0.05 || std::abs(d->slope - 1.0) > 0.05)
        return false;
    sgFlow().note(QStringLiteral("steepened %1 to 1:1, %2, drawn: %3").arg(s.slopeRow, oriv::e2e::undoText(), sgText(*d)));
    if (std::abs(d->right - s.widened.right) > 0.05)
        return sgFail(QStringLiteral("the surface moved: %1").arg(sgText(*d)));
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    if (shot.isNull() || !shot.save(QDir(sgFlow().out).filePath(QStringLiteral("steepened.png"))))
        return sgFail(QStringLiteral("no screenshot of the steepened slope"));
    return true;
}

bool sgUndone()
{
    SgState& s = sgState();
    if (std::abs(sgStored(sgSlopePath(s).constData()).value_or(0.0) - 1.0 / 3.0) > 1e-9
        || oriv::e2e::undoText() != s.undoBefore || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || std::abs(d->slope - 1.0 / 3.0) > 0.02)
        return false;
    sgFlow().note(QStringLiteral("undone, %1, drawn: %2").arg(oriv::e2e::undoText(), sgText(*d)));
    return true;
}

// The Benching rows, listed for the fixed slopes: two benches, then a
// bench height the side's slope climbs past.
bool sgSetBenches(int number)
{
    sgState().undoBefore = oriv::e2e::undoText();
    return sgType<kvon::uiplatform::qt::LabeledSpinBoxQWidget>(QStringLiteral("Number of Benches"),
                                                               QString::number(number));
}

bool sgBenchesStored()
{
    SgState& s = sgState();
    if (sgStored("$.Zones.GradingSideB[0].Value.benching.number").value_or(0) != 2
        || oriv::e2e::undoText() == s.undoBefore)
        return false;
    sgFlow().note(QStringLiteral("benches 2 stored, %1").arg(oriv::e2e::undoText()));
    s.undoBefore = oriv::e2e::undoText();
    return true;
}

bool sgBenched()
{
    SgState& s = sgState();
    if (std::abs(sgStored("$.Zones.GradingSideB[0].Value.benching.height").value_or(0.0) - 0.05) > 1e-9
        || oriv::e2e::undoText() == s.undoBefore || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || d->flatArea < 0.5)
        return false;
    sgFlow().note(QStringLiteral("benched at 0.05 m, %1, drawn: %2").arg(oriv::e2e::undoText(), sgText(*d)));
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    if (shot.isNull() || !shot.save(QDir(sgFlow().out).filePath(QStringLiteral("benched.png"))))
        return sgFail(QStringLiteral("no screenshot of the benched slope"));
    return true;
}

// No benches: the plain 3 to 1 slope again.
bool sgUnbenched()
{
    SgState& s = sgState();
    if (sgStored("$.Zones.GradingSideB[0].Value.benching.number").value_or(-1) != 0
        || oriv::e2e::undoText() == s.undoBefore || !s.settled())
        return false;
    const auto d = sgDrawn();
    if (!d || d->flatArea > 0.05 || std::abs(d->slope - 1.0 / 3.0) > 0.02)
        return false;
    sgFlow().note(QStringLiteral("benches 0, %1, drawn: %2").arg(oriv::e2e::undoText(), sgText(*d)));
    return true;
}

std::vector<Step> sgSteps()
{
    oriv::e2e::Flow& flow = sgFlow();
    SgState& s = sgState();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&s] { return s.settled(); }});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("Design Roads"), "Design Roads", false));
    steps.push_back({QStringLiteral("two clicks and Return"), &sgDrawRoad});
    steps.push_back({QStringLiteral("the road stored"), &sgRoadStored});
    steps.push_back({QStringLiteral("the road drawn"), &sgMeasureBefore});
    steps.push_back({QStringLiteral("Lanes Forward"), [] { return oriv::e2e::clickStackMode(QStringLiteral("Lanes Forward")); }});
    steps.push_back({QStringLiteral("Lanes 2"), &sgSetLanes});
    steps.push_back({QStringLiteral("the road a lane wider"), &sgLanesWidened});
    steps.push_back({QStringLiteral("Grading"), [] { return oriv::e2e::clickStackMode(QStringLiteral("Grading")); }});
    steps.push_back({QStringLiteral("Grading Method opened"), &sgOpenMethods});
    steps.push_back({QStringLiteral("Fixed Slope"), &sgChooseFixedSlope});
    steps.push_back({QStringLiteral("graded at fixed slopes"), &sgGraded});
    steps.push_back({QStringLiteral("Number of Benches 2"), [] { return sgSetBenches(2); }});
    steps.push_back({QStringLiteral("the benches stored"), &sgBenchesStored});
    steps.push_back({QStringLiteral("Bench Height 0.05"),
                     [] { return oriv::e2e::typeIntoRow(QStringLiteral("Bench Height"), QStringLiteral("0.05")); }});
    steps.push_back({QStringLiteral("the benches drawn"), &sgBenched});
    steps.push_back({QStringLiteral("Number of Benches 0"), [] { return sgSetBenches(0); }});
    steps.push_back({QStringLiteral("the benches taken away"), &sgUnbenched});
    steps.push_back({QStringLiteral("the slope steepened in its row"), &sgSteepen});
    steps.push_back({QStringLiteral("the steepened slope stored and drawn"), &sgSteepened});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the slope undone"), &sgUndone});
    // The right side's grading zone clicked: its station labels beside
    // their ticks from 100 m, gone from 500 m, past their range of 350 m;
    // then the camera back.
    steps.push_back({QStringLiteral("the camera over the right slope"), &sgLookAtSlope});
    steps.push_back({QStringLiteral("a click on the right slope"), &sgClickSlope});
    steps.push_back({QStringLiteral("the camera near the station labels"), [] { return sgLookAtLabels(100.0); }});
    steps.push_back({QStringLiteral("the station labels beside their ticks"), [] { return sgLabelsShown(true, "labels_near.png"); }});
    steps.push_back({QStringLiteral("the camera far from them"), [] { return sgLookAtLabels(500.0); }});
    steps.push_back({QStringLiteral("the station labels out of range"), [] { return sgLabelsShown(false, "labels_far.png"); }});
    steps.push_back({QStringLiteral("the camera back"), [] {
                         oriv::e2e::activeGC()->camera()->setViewPoint(*sgState().viewBefore);
                         oriv::e2e::activeView()->postUpdate();
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("road stack grading flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = sgFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_STACKGRADING_MODEL", "ORIV_E2E_STACKGRADING_OUT"))
        return 0;
    flow.logName = QStringLiteral("road stack grading flow");
    flow.noteSteps = true;
    flow.giveUpMs = 180000;
    flow.stepMs = 30000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = sgSteps();
    flow.timeoutDetail = [] {
        const auto d = sgDrawn();
        return QStringLiteral("undo '%1', drawn %2, stored lanes %3, right cut %4 fill %5")
            .arg(oriv::e2e::undoText(), d ? sgText(*d) : QStringLiteral("none"))
            .arg(sgStored("$.Zones.LanesForward[0].Value").value_or(-1))
            .arg(sgStored("$.Zones.GradingSideB[0].Value.gradingComponent.cutSlope").value_or(-1))
            .arg(sgStored("$.Zones.GradingSideB[0].Value.gradingComponent.fillSlope").value_or(-1));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
