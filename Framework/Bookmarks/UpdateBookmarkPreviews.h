#pragma once

// Renders the previews of a model's bookmarks again in one step ("Update
// Bookmark Previews"), after the scene's generation has finished, so that
// each preview shows the whole scene.

#include <Framework/Bookmarks/BookmarkOp.h>

namespace kvon {

class BookmarkModel;

class UpdateBookmarkPreviews : public BookmarkOp {
public:
    UpdateBookmarkPreviews(BookmarkModel* model, bool skipChecks = false);
    ~UpdateBookmarkPreviews() override;

    const char* ID() const override;

    // recreateAll false: only bookmarks without a preview. True when at
    // least one preview was rendered.
    bool exec(bool recreateAll = true);

protected:
    // Failure without an active view or when nothing was rendered.
    FeatureOpResult executeImpl() override;

private:
    BookmarkModel* m_model;
    bool m_recreateAll = true;
};

} // namespace kvon
