/*
 * Ties storyboard files to the document's undo steps in both directions. An edit saves the
 * storyboards and then records a checkpoint; a changed file reported by the document is sorted by
 * its name and read back into the timeline. m_applyingUndo joins the two paths, so that edits the
 * timeline reports during a reload are ignored.
 */
#include "TimelineDocAdapter.h"

#include <Framework/Common/StoryboardIds.h>
#include <Framework/KvonDocument.h>

#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/UndoType.h>

#include <QString>

namespace kvon {

TimelineDocAdapter::TimelineDocAdapter(KvonDocument* document, TimelineModelQt* timeline)
    : m_document(document), m_timeline(timeline)
{
    if (m_document)
        connect(m_document, &KvonDocument::FileChanged, this, &TimelineDocAdapter::onFileChanged);
}

TimelineDocAdapter::~TimelineDocAdapter() = default;

void TimelineDocAdapter::undoCheckpoint(const wchar_t* text, const std::vector<std::string>* storyboardIds)
{
    if (m_applyingUndo || !m_document || !m_timeline)
        return;
    // Saved first, so the checkpoint is taken with the storyboard files already written.
    m_timeline->saveJsonOnly(storyboardIds);
    m_document->UndoCheckpoint(QString::fromWCharArray(text ? text : L""), UndoType_NoTileCache);
}

void TimelineDocAdapter::onFileChanged(const wchar_t* path)
{
    if (!path || !m_timeline)
        return;
    const std::string utf8 = QString::fromWCharArray(path).toStdString();
    // The parsed id only tells the file's kind; the reload takes no id.
    if (TimelineModel::ParseStoryboardFilename(utf8) != EmptyStoryboardId) {
        // Reading the restored files must not record new undo steps.
        m_applyingUndo = true;
        m_timeline->applyUndoRedo();
        m_applyingUndo = false;
        return;
    }
    const std::string thumbnail = TimelineModel::ParseThumbnailFilename(utf8);
    if (thumbnail != EmptyStoryboardId)
        m_timeline->reloadThumbnail(thumbnail);
}

} // namespace kvon
