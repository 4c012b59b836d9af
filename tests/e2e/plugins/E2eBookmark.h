// Flying to a model's bookmark as the user does: the bookmarks dropdown
// opened at the view's corner and a press on the bookmark's row, then the
// wait until the camera stands there. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QString>
#include <QTest>

#include <cmath>
#include <memory>

namespace oriv::e2e {

// Opens the dropdown (kept in `dropdown` until the flight ends) and presses
// the row; false with `error` when the row is not there.
inline bool flyToBookmark(std::unique_ptr<kvon::BookmarksDropdown>& dropdown, const char* name, QString& error)
{
    kvon::KvonView* view = activeView();
    dropdown = std::make_unique<kvon::BookmarksDropdown>(view->Document()->GetBookmarks());
    const QPoint corner = view->mapToGlobal(QPoint(view->width() - 60, 20));
    dropdown->show(kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(corner, QSize(24, 24))));
    const auto row = dropdown->getRow(name);
    if (!row || !row->getQWidget()) {
        error = QStringLiteral("the bookmarks dropdown has no row \"%1\"").arg(QLatin1String(name));
        return false;
    }
    QTest::mousePress(row->getQWidget(), Qt::LeftButton);
    return true;
}

// Whether the camera stands at the bookmark, looking its way (-1: the model
// has no such bookmark).
inline int atBookmark(const char* name)
{
    kvon::KvonView* view = activeView();
    const kvon::Bookmark* mark = view->Document()->GetBookmarks()->getBookmarkByName(name);
    if (!mark)
        return -1;
    const kvon::ViewPoint at = view->getCurrentView(), goal = mark->getViewPoint();
    const auto length = [](const kvon::Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    const kvon::Vec3d look = at.target - at.eye, goalLook = goal.target - goal.eye;
    const kvon::Vec3d turn = look * (1.0 / length(look)) - goalLook * (1.0 / length(goalLook));
    return !view->cameraMoveRunning() && length(at.eye - goal.eye) <= 0.5 && length(turn) <= 1e-3;
}

} // namespace oriv::e2e
