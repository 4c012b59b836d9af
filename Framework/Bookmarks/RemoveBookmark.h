#pragma once

// Deletes a bookmark and its file (step "Delete bookmark").

#include <Framework/Bookmarks/BookmarkOp.h>

#include <string>

namespace kvon {

class BookmarkModel;

class RemoveBookmark : public BookmarkOp {
public:
    RemoveBookmark(BookmarkModel* model, const std::string& id);
    ~RemoveBookmark() override;

    const char* ID() const override;

protected:
    FeatureOpResult executeImpl() override;

private:
    BookmarkModel* m_model;
    std::string m_id;
};

} // namespace kvon
