#pragma once

// Renders the previews of a model's bookmarks again in one step ("Update
// Bookmark Previews"), after the scene's generation has finished, so that
// each preview shows the whole scene. Previews render at a raised level of
// detail: the view's LOD quality divided by the "Quality" setting of
// "gui://BookmarksDropdown" (1 to 127; 5 when unset or outside), restored
// afterwards. A progress window (shown when asked) offers Cancel: while the
// generation is awaited it cancels the generation and renders nothing;
// while rendering it stops before the next bookmark, keeping those done.

#include <Framework/Bookmarks/BookmarkOp.h>

#include <QCoreApplication>

namespace kvon {

class BookmarkModel;

class UpdateBookmarkPreviews : public BookmarkOp {
    Q_DECLARE_TR_FUNCTIONS(UpdateBookmarkPreviews)

public:
    UpdateBookmarkPreviews(BookmarkModel* model, bool showProgress, bool skipChecks = false);
    ~UpdateBookmarkPreviews() override;

    const char* ID() const override;

    // recreateAll false: only bookmarks without a preview. True when at
    // least one preview was rendered.
    bool exec(bool recreateAll = true);
    int quality() const { return m_quality; }

protected:
    // Failure without an active view or when nothing was rendered.
    FeatureOpResult executeImpl() override;

private:
    BookmarkModel* m_model;
    bool m_showProgress;
    bool m_recreateAll = true;
    int m_quality = 5;
};

} // namespace kvon
