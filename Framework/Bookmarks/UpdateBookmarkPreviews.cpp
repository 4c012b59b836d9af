/*
 * Renders bookmark previews in two phases that share one progress window and one cancelled flag.
 * The constructor settles the quality, exec chooses which bookmarks qualify, and executeImpl waits
 * for the scene, raises the detail, renders through the model, puts the detail back and records a
 * single undo step. The order matters: previews taken before generation ends would show an
 * incomplete scene.
 */
#include "UpdateBookmarkPreviews.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Dialog/ProgressDialog.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace kvon {

UpdateBookmarkPreviews::UpdateBookmarkPreviews(BookmarkModel* model, bool showProgress, bool skipChecks)
    : BookmarkOp(skipChecks), m_model(model), m_showProgress(showProgress)
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    // Without an application or its settings the member's initial quality of 5 stays and nothing
    // is stored.
    if (!settings)
        return;
    uiplatform::widget::UISettings ui("gui://BookmarksDropdown", *settings);
    const int stored = ui.loadInteger("Quality", 0);
    // A missing entry loads as 0, which is out of range, so 5 is written back; a stored 200 is
    // replaced the same way, while 8 is kept.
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
    // Back to the initial value, so that a skip-existing run does not carry over to a later
    // execution that bypasses exec.
    m_recreateAll = true;
    return result == FeatureOpResult::Success;
}

FeatureOpResult UpdateBookmarkPreviews::executeImpl()
{
    // Closed with the operation, on every way out.
    uiplatform::ProgressDialog progress(tr("Updating bookmark thumbnails").toStdString(), std::wstring(), true);
    if (m_showProgress)
        progress.show();
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!m_model || !view)
        return FeatureOpResult::Failure;
    // The hover highlight must not show in the previews.
    if (const std::shared_ptr<api::HighlightingManager> highlights = view->getHighlightingManager())
        highlights->clearMouseOver();

    bool cancelled = false;
    if (KvonModel* model = app->GetActiveModel()) {
        progress.setText(tr("Waiting for model generation").toStdString());
        progress.setCancelCallback([model, &cancelled] {
            model->CancelGeneration();
            cancelled = true;
        });
        model->FinishGeneration([&progress](uint64_t done, uint64_t total) {
            progress.setMaxValue(static_cast<int>(total));
            progress.setCurrentValue(static_cast<int>(done));
        });
    }
    if (cancelled)
        return FeatureOpResult::Failure;
    progress.setText(tr("Updating bookmark thumbnails").toStdString());
    progress.reset();
    view->RenderLater();
    QCoreApplication::processEvents();
    BrivoGraphicsContext* gc = view->GetGC();

    // A copy: the list may change while previews render.
    const std::vector<std::shared_ptr<Bookmark>> bookmarks = m_model->bookmarks();
    LogTiming timing(L"Bookmark Refresh:");
    const VisOptions kept = gc ? gc->getVisOptions() : VisOptions();
    if (gc) {
        VisOptions raised = kept;
        // A smaller value means finer detail: with quality 5, a lodQuality of 10 becomes 2. The
        // divisor is at least 1, so this never divides by zero.
        raised.lodQuality /= m_quality;
        gc->setVisOptions(raised);
    }
    // Replaces the callback of the waiting phase, which would cancel the generation instead of
    // just ending the loop.
    progress.setCancelCallback([&cancelled] { cancelled = true; });
    progress.setMaxValue(static_cast<int>(bookmarks.size()));
    // After a reset the window would still show the generation's figure.
    progress.setCurrentValue(0);
    bool rendered = false;
    for (size_t i = 0; i < bookmarks.size() && !cancelled; ++i) {
        if (!m_recreateAll && !bookmarks[i]->getThumbnail().empty())
            continue;
        // One that fails to render keeps its old preview and still counts.
        m_model->updatePreview(bookmarks[i]->getId());
        rendered = true;
        // Counts list positions, not renders: if the first three bookmarks are skipped and the
        // fourth is rendered, the bar goes from 0 to 4.
        progress.setCurrentValue(static_cast<int>(i + 1));
    }
    // The callback refers to a local variable, so it is dropped once the loop no longer reads the
    // flag.
    progress.setCancelCallback(std::function<void()>());
    if (gc)
        gc->setVisOptions(kept);
    // A run cancelled after some renders still records its step and succeeds; one that skipped
    // every bookmark records nothing and fails.
    if (rendered)
        m_model->createUndoCheckPoint("Update Bookmark Previews");
    return rendered ? FeatureOpResult::Success : FeatureOpResult::Failure;
}

} // namespace kvon
