// What the end-to-end plug-ins that grade a building pad share: the shipped
// sample opened from its tile with the Style Palette docked, the camera on
// its "Yard Pad", the face of its grading that shows most found by the
// view's own picking, and "Material/Grass" dragged from the palette onto
// that face. The plug-in points padState().flow at its flow first. Inline,
// as E2eFlow.h.

#pragma once

#include "E2eFlow.h"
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

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oriv::e2e {

using kvon::Vec3d;

struct PadState : SharedStepState {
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

inline PadState& padState()
{
    static PadState state;
    return state;
}

// Ends the flow as failed; true: the step is done.
inline bool padFail(const QString& message)
{
    return !padState().fail(message);
}

// The material of the face in the pad's grading as the model holds it.
inline std::wstring padFaceMaterial()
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

inline QColor padPixelNow()
{
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return frame.isNull() ? QColor() : frame.pixelColor(padState().pixel);
}

inline bool padShot(const char* name)
{
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return !frame.isNull() && frame.save(QDir(padState().flow->out).filePath(QString::fromLatin1(name)));
}

// The sketched building pads in the surface layers' model.
inline bool padLayersListed()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::GSVModel layers(view->Document()->Model());
    for (int g = 0; g < layers.rowCount(); ++g) {
        const QModelIndex group = layers.index(g, 0);
        for (int r = 0; r < layers.rowCount(group); ++r) {
            const QModelIndex row = layers.index(r, 0, group);
            if (row.data(kvon::GSVModel::SketchedRole).toBool()
                && row.data(kvon::GSVModel::IdRole).toInt() == padState().pads) {
                padState().flow->note(QStringLiteral("layers %1 under %2").arg(row.data().toString(), group.data().toString()));
                return true;
            }
        }
    }
    return false;
}

// The pad named "Yard Pad" and the camera 45 m south of it, 55 m up.
inline bool padLookAt()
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
    padState().flow->note(QStringLiteral("pad %1 at %2 %3 %4")
                       .arg(s.pad)
                       .arg(s.centre.x, 0, 'f', 1)
                       .arg(s.centre.y, 0, 'f', 1)
                       .arg(s.centre.z, 0, 'f', 2));
    return true;
}

// The faces of the pad's grading the view shows, by its own picking; the
// one seen most is dropped on, in the middle of its pixels.
inline bool padFacesDrawn()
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
    padState().flow->note(QStringLiteral("faces %1 seen").arg(faces.size()));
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
    padState().flow->note(QStringLiteral("face %1 at %2,%3 colour %4 material \"%5\"")
                       .arg(s.face)
                       .arg(s.pixel.x())
                       .arg(s.pixel.y())
                       .arg(s.before.name(), QString::fromStdWString(padFaceMaterial())));
    return true;
}

// The palette's "Material/Grass" dragged onto the face and dropped, as a
// user drags it; `sent` once the drop was delivered. False: try again.
inline bool padSendDrop(bool& sent)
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
    sent = true;
    QCoreApplication::sendEvent(view, &drop);
    return true;
}

// The sample `model` open and drawn with the Style Palette docked, the
// camera on "Yard Pad" and its faces drawn.
inline void appendPadSetUp(std::vector<Step>& steps, const QString& model)
{
    PadState& s = padState();
    appendOpenSample(steps, model);
    steps.push_back({QStringLiteral("the model drawn"), [model, &s] {
                         kvon::KvonView* view = activeView();
                         if (!view || !view->Document() || !s.settled())
                             return false;
                         // The dock first: opening it narrows the view.
                         if (!dockPanel<kvon::StylePaletteWidget>("StyleExplorerDock", "action_Window_StylePalettes")) {
                             s.settled = SceneSettled();
                             return false;
                         }
                         s.file = shownModel(model)->Uri();
                         return true;
                     }});
    steps.push_back({QStringLiteral("look at the pad"), [] { return padLookAt(); }});
    steps.push_back({QStringLiteral("the pad drawn"), [&s] {
                         activeView()->postUpdate();
                         return activeView()->renderedFrames() > s.framesBefore + 2 && s.settled() && padFacesDrawn();
                     }});
}

} // namespace oriv::e2e
