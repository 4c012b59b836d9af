#pragma once

// Adds a bookmark to the model: input {"Name": text, "ViewPoint": {...}};
// without a view point the active view's camera.

#include <Framework/Bookmarks/BookmarkOp.h>

#include <string>

namespace kvon {

class Bookmark;
class BookmarkModel;
struct ViewPoint;

class AddBookmark : public BookmarkOp {
public:
    explicit AddBookmark(BookmarkModel* model);
    ~AddBookmark() override;

    const char* ID() const override;

    // The bookmark this run created; null when the checks refused or it
    // could not be made. An invalid view point counts as none.
    Bookmark* execute(const std::string& name, const ViewPoint* viewPoint = nullptr);

protected:
    FeatureOpResult executeImpl() override;

private:
    BookmarkModel* m_model;
    Bookmark* m_created = nullptr;
};

} // namespace kvon
