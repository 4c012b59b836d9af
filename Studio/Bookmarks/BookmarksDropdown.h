#pragma once

// The flyout of the utility bar's bookmarks button: one row per camera
// bookmark of the open document (key the bookmark's id, text its name).
// Selecting a row flies the active view's camera to the bookmark, tells
// bookmarkClicked and hides the flyout. The rows are read from the model
// each time the flyout is shown, so bookmarks added or removed meanwhile
// are listed as they are.
//
// Main thread only. The document owns the model and outlives the flyout:
// the studio context drops the flyout at every document activation.

#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <string>
#include <vector>

namespace kvon {

class Bookmark;
class BookmarkModel;
class KvonView;

class BookmarksDropdown : public uiplatform::dropdown::Flyout {
public:
    explicit BookmarksDropdown(BookmarkModel* model, uiplatform::widget::Widget* parent = nullptr);
    ~BookmarksDropdown() override;

    using Flyout::show;
    void show(const BBox<2, int>& anchorBox) override;

    // Drops the rows and lists the model's bookmarks again.
    void refresh();
    BookmarkModel* model() const { return m_model; }

    // The bookmark of the clicked row, after the camera moved.
    signals::signal<void(const Bookmark&)> bookmarkClicked;

protected:
    void onSelectedRowChanged(const uiplatform::dropdown::DropdownRow& row) override;

private:
    // Through the camera navigation's fly-to where the view has it.
    static void flyToBookmark(KvonView& view, const Bookmark& bookmark);

    BookmarkModel* m_model;
    std::vector<std::string> m_keys;
};

} // namespace kvon
