// A plug-in for the building-pad grading end-to-end test, built only with
// the tests. In the real program it opens the shipped sample named by
// ORIV_E2E_PAD_MODEL from its tile on the home screen, as a user does; the
// surface layers' model lists the sample's building pads; the camera looks
// at "Yard Pad": the view draws the faces of its grading round it (each
// picked as its own part), screenshot slopes.png. Then it picks
// "Material/Grass" in the Style Palette by kind and filter and drags it
// onto the face that shows most: the face's grading in the model takes the
// material in one step "Edit style", the face is drawn green (dropped.png),
// and one Undo gives it back its own material and colour (undone.png).
// Writes status.txt ("pad", "faces", "drop", "colour", "undo" lines, then
// "ok <text>" or "failed <text>") in ORIV_E2E_PAD_OUT.

#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Studio/Visibility/GSVModel.h>

#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_MarrowUI/StylePaletteWidget.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using kvon::Vec3d;

struct PadState {
    oriv::e2e::SceneSettled settled;
    QString file; // the user's copy of the sample
    kvon::ClassID pads = -1;
    int64_t pad = -1;
    Vec3d centre;
    int framesBefore = 0;
    int64_t face = -1; // part id
    QPoint pixel;
    QColor before;
};

PadState& padState()
{
    static PadState state;
    return state;
}

oriv::e2e::Flow& padFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool padFail(const QString& message)
{
    padFlow().finish(false, message);
    return true;
}

// The material of the face in the pad's grading as the model holds it.
std::wstring padFaceMaterial()
{
    const PadState& s = padState();
    kvon::DatabaseTable table(oriv::e2e::activeView()->Db(), s.pads);
    kvon::GradingSchema schema;
    int level = -1, index = -1;
    if (!table.queryID(s.pad) || !kvon::GradingObject::decodeFeaturePartID(s.face, level, index)
        || !schema.fromJson(QString::fromStdWString(table.get(kvon::BuildingPad::_Grading()).AsString()).toStdString()))
        return L"(unreadable)";
    return schema.material(size_t(level), size_t(index));
}

QColor padPixelNow()
{
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return frame.isNull() ? QColor() : frame.pixelColor(padState().pixel);
}

bool padShot(const char* name)
{
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return !frame.isNull() && frame.save(QDir(padFlow().out).filePath(QString::fromLatin1(name)));
}

// The sketched building pads in the surface layers' model.
bool padLayersListed()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::GSVModel layers(view->Document()->Model());
    for (int g = 0; g < layers.rowCount(); ++g) {
        const QModelIndex group = layers.index(g, 0);
        for (int r = 0; r < layers.rowCount(group); ++r) {
            const QModelIndex row = layers.index(r, 0, group);
            if (row.data(kvon::GSVModel::SketchedRole).toBool()
                && row.data(kvon::GSVModel::IdRole).toInt() == padState().pads) {
                padFlow().note(QStringLiteral("layers %1 under %2").arg(row.data().toString(), group.data().toString()));
                return true;
            }
        }
    }
    return false;
}

// The pad named "Yard Pad" and the camera 45 m south of it, 55 m up.
bool padLookAt()
{
    PadState& s = padState();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Database* db = view->Db();
    s.pads = db->GetClassID(L"BuildingPad");
    if (!kvon::BuildingPad::IsBuildingPadDesignEnabled(db) || s.pads < 0)
        return padFail(QStringLiteral("the sample is not made for building-pad design"));
    kvon::DatabaseTable table(db, s.pads);
    kvon::GeometryBuffer outline;
    for (int64_t id : table.queryIDs())
        if (table.queryID(id) && table.get(L"Name").AsString() == L"Yard Pad" && table.getGeometryBuffer(outline))
            s.pad = id;
    if (s.pad < 0 || outline.point_count() < 4)
        return padFail(QStringLiteral("the sample has no pad \"Yard Pad\""));
    const kvon::BBox2d box = outline.GetBBox2d();
    s.centre = Vec3d((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, outline.GetPoint(0).z);
    if (!padLayersListed())
        return padFail(QStringLiteral("the surface layers do not list the building pads"));
    s.framesBefore = view->renderedFrames();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(s.centre + Vec3d(0.0, -45.0, 55.0), s.centre, Vec3d(0.0, 0.0, 1.0)));
    view->postUpdate();
    padFlow().note(QStringLiteral("pad %1 at %2 %3 %4")
                       .arg(s.pad)
                       .arg(s.centre.x, 0, 'f', 1)
                       .arg(s.centre.y, 0, 'f', 1)
                       .arg(s.centre.z, 0, 'f', 2));
    return true;
}

// The faces of the pad's grading the view shows, by its own picking; the
// one seen most is dropped on, in the middle of its pixels.
bool padFacesDrawn()
{
    PadState& s = padState();
    kvon::KvonView* view = oriv::e2e::activeView();
    std::map<int64_t, std::vector<QPoint>> faces;
    for (int y = 4; y < view->height(); y += 4)
        for (int x = 4; x < view->width(); x += 4) {
            kvon::ObjectInfo object;
            int level = -1, index = -1;
            if (oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(x, y), 2, nullptr, &object)
                && object.classID() == s.pads && object.featureID() == s.pad
                && kvon::GradingObject::decodeFeaturePartID(object.featurePartID(), level, index))
                faces[object.featurePartID()].push_back(QPoint(x, y));
        }
    padFlow().note(QStringLiteral("faces %1 seen").arg(faces.size()));
    if (faces.size() < 2)
        return padFail(QStringLiteral("the view draws %1 faces of the pad's grading").arg(faces.size()));
    const auto most = std::max_element(faces.begin(), faces.end(),
                                       [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    s.face = most->first;
    std::vector<QPoint>& pixels = most->second;
    std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    s.pixel = pixels[pixels.size() / 2];
    s.before = padPixelNow();
    if (!padShot("slopes.png"))
        return padFail(QStringLiteral("no screenshot of the slopes"));
    padFlow().note(QStringLiteral("face %1 at %2,%3 colour %4 material \"%5\"")
                       .arg(s.face)
                       .arg(s.pixel.x())
                       .arg(s.pixel.y())
                       .arg(s.before.name(), QString::fromStdWString(padFaceMaterial())));
    return true;
}

bool padDrop()
{
    PadState& s = padState();
    auto* panel = oriv::e2e::dockPanel<kvon::StylePaletteWidget>("StyleExplorerDock", "action_Window_StylePalettes");
    if (!panel)
        return false;
    auto* kinds = panel->findChild<QComboBox*>(QStringLiteral("StylePaletteKinds"));
    auto* filter = panel->findChild<QLineEdit*>(QStringLiteral("StylePaletteFilter"));
    if (!kinds || !filter || kinds->findText(QStringLiteral("Material")) < 0)
        return padFail(QStringLiteral("the palette offers no materials"));
    kinds->setCurrentIndex(kinds->findText(QStringLiteral("Material")));
    filter->setText(QStringLiteral("Grass"));
    QListView* list = panel->styleList();
    if (list->model()->rowCount() != 1)
        return padFail(QStringLiteral("the filter shows %1 materials").arg(list->model()->rowCount()));
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({list->model()->index(0, 0)}));
    if (!mime)
        return padFail(QStringLiteral("the palette's item carries nothing"));
    kvon::KvonView* view = oriv::e2e::activeView();
    QDragEnterEvent enter(s.pixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    if (!enter.isAccepted())
        return padFail(QStringLiteral("the view does not take the dragged material"));
    QDragMoveEvent move(s.pixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    if (!move.isAccepted())
        return padFail(QStringLiteral("the face refuses the dragged material"));
    QDropEvent drop(s.pixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    const char* undo = view->Document()->UndoMessage();
    const QString stored = oriv::e2e::modelFileText(
                               s.file, "SELECT \"Grading\" FROM \"BuildingPad\" WHERE \"ID\" = ?", s.pad)
                               .value_or(QString());
    padFlow().note(QStringLiteral("drop -> \"%1\" undo \"%2\" file %3")
                       .arg(QString::fromStdWString(padFaceMaterial()), QString::fromUtf8(undo ? undo : ""),
                            stored.contains(QStringLiteral("Material/Grass")) ? QStringLiteral("holds it")
                                                                              : QStringLiteral("lacks it")));
    if (padFaceMaterial() != L"Material/Grass")
        return padFail(QStringLiteral("the face did not take the dropped material"));
    if (!stored.contains(QStringLiteral("Material/Grass")))
        return padFail(QStringLiteral("the model file does not hold the face's material"));
    s.settled = oriv::e2e::SceneSettled();
    s.framesBefore = view->renderedFrames();
    return true;
}

// Once redrawn: the face's pixel in (or out of) the material's green.
bool padColoured(bool green, const char* shot)
{
    PadState& s = padState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesBefore + 2 || !s.settled())
        return false;
    const QColor now = padPixelNow();
    const bool isGreen = now.green() > now.red() + 20 && now.green() > now.blue() + 20;
    const bool asBefore = std::abs(now.red() - s.before.red()) + std::abs(now.green() - s.before.green())
                              + std::abs(now.blue() - s.before.blue())
                          <= 24;
    padFlow().note(QStringLiteral("colour %1 (before %2)").arg(now.name(), s.before.name()));
    padShot(shot);
    if (green ? !isGreen || asBefore : !asBefore)
        return padFail(green ? QStringLiteral("the face is not drawn in the material's green")
                             : QStringLiteral("the face is not drawn as before after Undo"));
    return true;
}

std::vector<oriv::e2e::Step> padSteps()
{
    oriv::e2e::Flow& flow = padFlow();
    PadState& s = padState();
    std::vector<oriv::e2e::Step> steps;
    oriv::e2e::appendOpenSample(steps, flow.model);
    steps.push_back({QStringLiteral("the model drawn"), [&flow, &s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!view || !view->Document() || !s.settled())
                             return false;
                         // The dock first: opening it narrows the view.
                         if (!oriv::e2e::dockPanel<kvon::StylePaletteWidget>("StyleExplorerDock", "action_Window_StylePalettes")) {
                             s.settled = oriv::e2e::SceneSettled();
                             return false;
                         }
                         s.file = oriv::e2e::shownModel(flow.model)->Uri();
                         return true;
                     }});
    steps.push_back({QStringLiteral("look at the pad"), [] { return padLookAt(); }});
    steps.push_back({QStringLiteral("the pad drawn"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2 && s.settled()
                                && padFacesDrawn();
                     }});
    steps.push_back({QStringLiteral("material dropped"), [] { return padDrop(); }});
    steps.push_back({QStringLiteral("face redrawn"), [] { return padColoured(true, "dropped.png"); }});
    steps.push_back({QStringLiteral("undo"), [&flow, &s] {
                         if (!oriv::e2e::trigger(oriv::e2e::action("action_Undo")))
                             return false;
                         flow.note(QStringLiteral("undo \"%1\"").arg(QString::fromStdWString(padFaceMaterial())));
                         if (padFaceMaterial() == L"Material/Grass")
                             return padFail(QStringLiteral("Undo left the face's material"));
                         s.settled = oriv::e2e::SceneSettled();
                         s.framesBefore = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("face drawn as before"), [] { return padColoured(false, "undone.png"); }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = padFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PAD_MODEL", "ORIV_E2E_PAD_OUT"))
        return 0;
    flow.logName = QStringLiteral("pad");
    flow.noteSteps = true;
    flow.steps = padSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("pad grading material dropped and undone")));
    flow.start(100);
    return 0;
}
