#include "UpdateBookmarkPreviews.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>

#include <memory>
#include <vector>

namespace kvon {

UpdateBookmarkPreviews::UpdateBookmarkPreviews(BookmarkModel* model, bool skipChecks)
    : BookmarkOp(skipChecks), m_model(model)
{
}

UpdateBookmarkPreviews::~UpdateBookmarkPreviews() = default;

const char* UpdateBookmarkPreviews::ID() const
{
    return "UpdateBookmarkPreviews";
}

bool UpdateBookmarkPreviews::exec(bool recreateAll)
{
    m_recreateAll = recreateAll;
    const FeatureOpResult result = execute(Dom());
    m_recreateAll = true;
    return result == FeatureOpResult::Success;
}

FeatureOpResult UpdateBookmarkPreviews::executeImpl()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!m_model || !app || !app->ActiveDocumentView())
        return FeatureOpResult::Failure;
    if (KvonModel* model = app->GetActiveModel())
        model->FinishGeneration(nullptr);
    // A copy: the list may change while previews render.
    const std::vector<std::shared_ptr<Bookmark>> bookmarks = m_model->bookmarks();
    bool rendered = false;
    for (const std::shared_ptr<Bookmark>& bookmark : bookmarks)
        if (m_recreateAll || bookmark->getThumbnail().empty())
            rendered = m_model->updatePreview(bookmark->getId()) || rendered;
    if (rendered)
        m_model->createUndoCheckPoint("Update Bookmark Previews");
    return rendered ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
