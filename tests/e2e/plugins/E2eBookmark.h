// A flight to a bookmark as the user makes it: the view's bookmarks
// dropdown opened at its button and the bookmark's row clicked, then the
// camera at the bookmark's view. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QTest>

#include <cmath>
#include <memory>

namespace oriv::e2e {

// The dropdown stays open until the caller lets it go; null when it has no
// row of that name.
inline std::unique_ptr<kvon::BookmarksDropdown> flyToBookmark(const char* name)
{
    kvon::KvonView* view = activeView();
    auto dropdown = std::make_unique<kvon::BookmarksDropdown>(view->Document()->GetBookmarks());
    const QPoint corner = view->mapToGlobal(QPoint(view->width() - 60, 20));
    dropdown->show(kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(corner, QSize(24, 24))));
    const auto row = dropdown->getRow(name);
    if (!row || !row->getQWidget())
        return nullptr;
    QTest::mousePress(row->getQWidget(), Qt::LeftButton);
    return dropdown;
}

// Whether the camera has arrived at the bookmark's view; false also
// without the bookmark (`found` tells).
inline bool atBookmark(const char* name, bool* found = nullptr)
{
    kvon::KvonView* view = activeView();
    const kvon::Bookmark* mark = view->Document()->GetBookmarks()->getBookmarkByName(name);
    if (found)
        *found = mark != nullptr;
    if (!mark)
        return false;
    const kvon::ViewPoint at = view->getCurrentView(), goal = mark->getViewPoint();
    const auto length = [](const kvon::Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    const kvon::Vec3d look = at.target - at.eye, goalLook = goal.target - goal.eye;
    const kvon::Vec3d turn = look * (1.0 / length(look)) - goalLook * (1.0 / length(goalLook));
    return !view->cameraMoveRunning() && length(at.eye - goal.eye) <= 0.5 && length(turn) <= 1e-3;
}

} // namespace oriv::e2e
