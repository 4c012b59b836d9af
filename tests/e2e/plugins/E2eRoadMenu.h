// A road clicked in the view and its context menu used as the user does:
// the pixel that shows a point of the road, a click there from the event
// loop, an item of the open menu chosen; the road found by its name and
// selected, the edit tool on it. Inline, as E2eFlow.h.

#pragma once

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace oriv::e2e {

// The pixel whose pick is the plan point `target` within 2 m, found from
// where the camera projects it and corrected by picking (at most three
// times); false with `error` naming what shows there instead.
inline bool roadPixel(const kvon::Vec3d& target, QPoint& at, QString& error)
{
    kvon::KvonView* view = activeView();
    const QPoint middle(view->width() / 2, view->height() / 2);
    kvon::Vec3d a, b;
    if (!pick(middle, a) || !pick(middle + QPoint(100, 0), b) || !(std::abs(b.x - a.x) > 1e-6))
        return false;
    const double metresPerPixel = (b.x - a.x) / 100.0;
    const kvon::Vec3d screen = activeGC()->world2Screen(target);
    at = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    kvon::Vec3d hit;
    for (int step = 0; step < 3 && pick(at, hit); ++step)
        at += QPoint(int(std::lround((target.x - hit.x) / metresPerPixel)),
                     int(std::lround(-(target.y - hit.y) / metresPerPixel)));
    if (!pick(at, hit) || std::hypot(hit.x - target.x, hit.y - target.y) > 2.0) {
        error = QStringLiteral("the street's pixel shows %1, %2").arg(hit.x, 0, 'f', 1).arg(hit.y, 0, 'f', 1);
        return false;
    }
    return true;
}

// The pointer moved to `at`, then a click with `button` from the event loop.
inline void clickViewLater(const QPoint& at, Qt::MouseButton button)
{
    focusView();
    sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QTimer::singleShot(0, [at, button] {
        if (kvon::KvonView* v = activeView())
            QTest::mouseClick(v, button, Qt::NoModifier, at);
    });
}

// Clicks the item `text` of the open menu (a sub-menu opens at once, a
// command from the event loop): 1 clicked, 0 not shown yet, -1 shown but
// disabled (the menu is closed). `shown` gets the menu's visible items.
inline int chooseMenuItem(const QString& text, QStringList& shown)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return 0;
    QAction* chosen = nullptr;
    shown.clear();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        shown << action->text();
        if (action->text() == text)
            chosen = action;
    }
    if (!chosen) // a sub-menu may still be opening
        return 0;
    if (!chosen->isEnabled()) {
        menu->close();
        return -1;
    }
    if (chosen->menu()) {
        menu->setActiveAction(chosen);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        return 1;
    }
    QTimer::singleShot(0, [menu, chosen] {
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    });
    return 1;
}

// chooseMenuItem with the menu's items noted in the flow ("menu ..."); a
// disabled item ends the flow as failed. True once clicked.
inline bool chooseMenuItemNoted(Flow& flow, const QString& text)
{
    QStringList shown;
    const int chosen = chooseMenuItem(text, shown);
    if (chosen != 0)
        flow.note(QStringLiteral("menu %1").arg(shown.join(QLatin1Char(','))));
    if (chosen < 0)
        flow.finish(false, text + QStringLiteral(" is not enabled"));
    return chosen > 0;
}

// Whether the open popup is the menu of that object name.
inline bool popupMenuOpen(const char* objectName)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() && menu->objectName() == QLatin1String(objectName);
}

// The road of the active view's interaction context (the edit tool's).
inline std::shared_ptr<kvon::ModelCore::IRoadModel> activeRoadModel()
{
    kvon::KvonView* view = activeView();
    kvon::KvonDocument* doc = view ? view->Document() : nullptr;
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

// The road of that name (the last one when several are) made the
// selection; none ends the flow.
inline bool selectRoadNamed(Flow& flow, const std::wstring& name, kvon::ClassFeatureID& road)
{
    kvon::Database* db = activeView()->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    kvon::DatabaseTable table(db, roads);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(db, roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == name)
            road = kvon::ClassFeatureID(roads, id);
    }
    if (!road.isValid()) {
        flow.finish(false, QStringLiteral("the sample has no %1").arg(QString::fromStdWString(name)));
        return false;
    }
    activeView()->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    return true;
}

// The edit tool started on the selected road: done once its gizmo and the
// active road are there; a tool that cannot start ends the flow.
inline bool editToolOnActiveRoad(Flow& flow)
{
    QString error;
    if (!startEditTool(error)) {
        if (!error.isEmpty())
            flow.finish(false, error);
        return false;
    }
    return designEditGizmo() && activeRoadModel();
}

} // namespace oriv::e2e
