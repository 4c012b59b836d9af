// What the editing end-to-end plug-ins share: a feature's outline as the
// model file holds it (read on a connection of our own), a feature made as
// a draw tool makes it (a markup and its feature, one undo step "New
// feature") and selected, the edit tool started through its command, and
// the Undo action's text. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/TriadGizmoMover.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QLabel>
#include <QStringList>

#include <cmath>
#include <string>
#include <vector>

namespace oriv::e2e {

// The points of the feature's geometry in the model file's table; false
// when it cannot be read or the feature is gone.
inline bool fileOutline(const QString& model, const QString& table, int64_t id, std::vector<kvon::Vec3d>& outline)
{
    sqlite3* db = nullptr;
    outline.clear();
    if (sqlite3_open_v2(QFile::encodeName(model).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // A name is no parameter: it goes in as a quoted identifier.
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QByteArray sql = (QStringLiteral("SELECT \"Geometry\" FROM \"") + quoted + QStringLiteral("\" WHERE \"ID\" = ?")).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, id);
            kvon::GeometryBuffer geometry;
            if (sqlite3_step(stmt) == SQLITE_ROW
                && geometry.LoadFromDaz(sqlite3_column_blob(stmt, 0), size_t(sqlite3_column_bytes(stmt, 0))))
                for (size_t i = 0; i < geometry.point_count(); ++i)
                    outline.push_back(geometry.GetPoint(i));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return !outline.empty();
}

// A polygon of the class with its corners clicked on the ground at the
// offsets from the view's middle, made as the draw tool makes one and
// selected; the new feature's id in `id`. False, with `error`, when the
// ground is missed or the feature cannot be made.
inline bool makeSelectedArea(const std::wstring& className, const std::vector<std::pair<double, double>>& offsets,
                             int64_t& id, kvon::GeometryBuffer& shape, QString& error)
{
    kvon::KvonView* view = activeView();
    kvon::Database* db = view->Db();
    kvon::Vec3d middle;
    if (!pick(QPoint(view->width() / 2, view->height() / 2), middle)) {
        error = QStringLiteral("no ground in the middle of the view");
        return false;
    }
    const auto pixelOf = [&](const kvon::Vec3d& world) {
        const kvon::Vec3d screen = activeGC()->camera()->world2Screen(world, view->width(), view->height());
        return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    };
    shape = kvon::GeometryBuffer(8, kvon::GeometryBuffer::Dim_XYZ, false);
    for (const auto& [dx, dy] : offsets) {
        kvon::Vec3d corner;
        if (!pick(pixelOf(middle + kvon::Vec3d(dx, dy, 0.0)), corner)) {
            error = QStringLiteral("no ground under a corner");
            return false;
        }
        shape.AddPoint(shape.point_count() == 0, corner);
    }
    shape.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    shape.Close();
    kvon::MarkupFeaturizer featurizer(db, nullptr, std::wstring());
    std::vector<kvon::MarkupFeaturizer::SavedMarkup> saved;
    std::vector<int64_t> made;
    const kvon::ClassID cls = db->GetClassID(className);
    if (cls < 0 || !featurizer.GenerateAndSaveMarkup(shape, std::wstring(), cls, saved)
        || !featurizer.FeaturizeMarkup(saved.front().first, shape.geom_type(), std::wstring(), kvon::Dom(), made)
        || made.empty()) {
        error = QStringLiteral("the feature could not be made");
        return false;
    }
    kvon::KvonDocument* doc = view->Document();
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    doc->SignalFeaturesChanged(cls);
    id = made.front();
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, cls, id);
    return true;
}

inline kvon::EditTool* currentEditTool()
{
    kvon::ToolManager* tools = activeView() ? activeView()->GetToolManager() : nullptr;
    return tools ? qobject_cast<kvon::EditTool*>(tools->CurrentTool()) : nullptr;
}

// The box the edit tool shows around its selection; null without one.
inline const kvon::BBoxGizmo* selectionBox()
{
    kvon::EditTool* tool = currentEditTool();
    if (!tool)
        return nullptr;
    for (kvon::Gizmo* gizmo : tool->AllGizmos())
        if (const auto* box = dynamic_cast<const kvon::BBoxGizmo*>(gizmo); box && !box->IsDone())
            return box;
    return nullptr;
}

// The pixel of the X arrowhead of the box's move triad; false while the
// box shows no triad with a size.
inline bool triadXArrowPixel(QPoint& at)
{
    kvon::EditTool* tool = currentEditTool();
    const kvon::BBoxGizmo* box = selectionBox();
    if (!tool || !box || !box->triad() || !box->gripsShown() || box->triad()->Size().x <= 0.0f)
        return false;
    const kvon::TriadGizmoMover& triad = *box->triad();
    const kvon::Vec3d s = tool->localEdit2Screen_D(kvon::Vec3d(triad.Position() + kvon::Vec3f(2.6f * triad.Size().x, 0, 0)));
    at = QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
    return true;
}

// The edit entry of the canvas toolbar, through its registered command:
// true once the edit tool runs; false while the command is disabled, and
// with `error` when it cannot be had.
inline bool startEditTool(QString& error)
{
    auto* view = dynamic_cast<StudioView*>(activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager) {
        error = QStringLiteral("the view has no draw tools");
        return false;
    }
    if (currentEditTool())
        return true;
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
        if (entry.command && entry.command->getName() == "Tools.Edit") {
            if (!entry.command->isEnabled())
                return false;
            entry.command->trigger();
            if (!currentEditTool())
                error = QStringLiteral("Tools.Edit did not start the edit tool");
            return currentEditTool() != nullptr;
        }
    error = QStringLiteral("no edit tool entry");
    return false;
}

// Unselect All, where something is selected (the command is offered only then).
inline void unselectAll()
{
    QAction* unselect = action("action_Edit_Unselect_All");
    if (unselect && unselect->isEnabled())
        unselect->trigger();
}

inline QString undoText()
{
    QAction* undo = action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

// The texts of the tips shown at the foot of the window now, joined by
// spaces; empty when none is up.
inline QString messageBarText()
{
    QStringList texts;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QLatin1String("MessageBar") || !w->isVisible())
            continue;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace oriv::e2e
