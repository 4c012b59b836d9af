#include "UpdateBookmarkPreviews.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <UIPlatform/API/UISettings.h>

#include <memory>
#include <vector>

namespace kvon {

UpdateBookmarkPreviews::UpdateBookmarkPreviews(BookmarkModel* model, bool skipChecks)
    : BookmarkOp(skipChecks), m_model(model)
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    if (!settings)
        return;
    uiplatform::widget::UISettings ui("gui://BookmarksDropdown", *settings);
    const int stored = ui.loadInteger("Quality", 0);
    if (stored >= 1 && stored <= 127)
        m_quality = stored;
    else
        ui.storeInteger("Quality", m_quality);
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
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!m_model || !view)
        return FeatureOpResult::Failure;
    if (KvonModel* model = app->GetActiveModel())
        model->FinishGeneration(nullptr);
    BrivoGraphicsContext* gc = view->GetGC();
    const VisOptions kept = gc ? gc->getVisOptions() : VisOptions();
    if (gc) {
        VisOptions raised = kept;
        raised.lodQuality /= m_quality;
        gc->setVisOptions(raised);
    }
    // A copy: the list may change while previews render.
    const std::vector<std::shared_ptr<Bookmark>> bookmarks = m_model->bookmarks();
    bool rendered = false;
    for (const std::shared_ptr<Bookmark>& bookmark : bookmarks)
        if (m_recreateAll || bookmark->getThumbnail().empty())
            rendered = m_model->updatePreview(bookmark->getId()) || rendered;
    if (gc)
        gc->setVisOptions(kept);
    if (rendered)
        m_model->createUndoCheckPoint("Update Bookmark Previews");
    return rendered ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
