// What the structure layout end-to-end plug-ins share: the rows of the
// tables a structure writes, as the model file holds them (hashed), the
// road the edit tool works on, the pixel that picks a road point, the
// structure creator tool, the edit tool's grips under a pixel, a drag in
// the view and the shown mini tool bar of a grip. Inline, as E2eFlow.h.

#pragma once

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eRoadMenu.h"
#include "E2eView.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cmath>
#include <memory>

namespace oriv::e2e {

// Every row of the tables, every column, as the file stores them; a table
// the file lacks adds only its name.
template <typename Tables>
QByteArray tableRowsHash(const QString& file, const Tables& tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        for (const char* table : tables) {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY \"ID\"";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                        const void* blob = sqlite3_column_blob(stmt, c);
                        hash.addData(reinterpret_cast<const char*>(blob), sqlite3_column_bytes(stmt, c));
                        hash.addData("|", 1);
                    }
            sqlite3_finalize(stmt);
            hash.addData(table);
        }
    }
    sqlite3_close(db);
    return hash.result().toHex();
}

// The styles a user chose before, as the bridge pickers keep them: the
// default bridge style, and the deck the road's own street style. Gives
// the road's style name.
inline QString presetBridgeStyles(const kvon::ModelCore::IRoadModel& road)
{
    const auto provider = road.getStyleProvider();
    const QString roadStyle = provider ? QString::fromStdWString(provider->getStyleName()) : QString();
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    app->UpdateMRUList(QString::fromLatin1(kvon::BridgeDrawUtilities::BridgeStylesMruKey),
                       QStringLiteral("Default/Bridge"), kvon::BridgeDrawUtilities::MruLength, false);
    app->UpdateMRUList(QString::fromLatin1(kvon::BridgeDrawUtilities::BridgeRoadStylesMruKey),
                       roadStyle.isEmpty() ? QStringLiteral("Default/Street") : roadStyle,
                       kvon::BridgeDrawUtilities::MruLength, false);
    return roadStyle;
}

// The pixel whose pick lies nearest the road point in plan (a view from
// the side does not keep the plan correction of a view from above): the
// projected point and its neighbours; false with `error` when none comes
// within 1.5 m.
inline bool roadPointPixel(const kvon::Vec3d& target, QPoint& at, QString& error)
{
    const QPoint projected = screenPoint(target);
    double best = 1e300;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            kvon::Vec3d hit;
            const QPoint p = projected + QPoint(dx, dy);
            if (!pick(p, hit))
                continue;
            const double d = std::hypot(hit.x - target.x, hit.y - target.y);
            if (d < best)
                best = d, at = p;
        }
    if (best <= 1.5)
        return true;
    error = QStringLiteral("no pixel near %1,%2 picks the road point (nearest %3 m)")
                .arg(projected.x()).arg(projected.y()).arg(best, 0, 'f', 1);
    return false;
}

inline bool structureCreatorRunning()
{
    kvon::KvonView* view = activeView();
    kvon::Tool* tool = view ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool && QLatin1String(tool->metaObject()->className()) == QLatin1String("kvon::StructureCreatorTool");
}

// Whether a shown gizmo of the edit tool is under the pixel: a press
// beside it would drag the camera.
inline bool editGripAt(const QPoint& at)
{
    kvon::EditTool* tool = currentEditTool();
    for (kvon::Gizmo* gizmo : tool ? tool->AllGizmos() : std::vector<kvon::Gizmo*>()) {
        kvon::ObjectInfo hit;
        auto* shown = dynamic_cast<kvon::Gizmo3D*>(gizmo);
        if (shown && !shown->IsDone() && shown->hitTest(kvon::Vec2f(at.x(), at.y()), -1, hit))
            return true;
    }
    return false;
}

// Pressed at `from`, moved in five steps to `to` and released there.
inline void dragInView(const QPoint& from, const QPoint& to)
{
    focusView();
    sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        sendMouse(QEvent::MouseMove, from + (to - from) * step / 5, Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The shown mini tool bar of one edit (of that title, when given).
inline kvon::MiniToolBar* shownMiniToolBar(const char* title = nullptr)
{
    kvon::MiniToolBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<kvon::MiniToolBar*> bars = top->findChildren<kvon::MiniToolBar*>();
        if (auto* self = qobject_cast<kvon::MiniToolBar*>(top))
            bars.append(self);
        for (kvon::MiniToolBar* candidate : bars)
            if ((!title || candidate->title() == QLatin1String(title)) && candidate->isVisible()
                && candidate->edits().size() == 1)
                bar = candidate;
    }
    return bar;
}

} // namespace oriv::e2e
