/*
 * Keeps the list of a document's bookmarks in step with their JSON files. An edit passes through
 * the handlers that takeIn connects: the rename rule may cancel it, then the changed handler saves
 * the file, then a checkpoint records the step. Undo and redo run the other way: the files change
 * first and onFileChanged updates the list from them. m_lastSaveFailed carries the outcome of a
 * save to the checkpoint handlers and to the rename and panorama setters, while
 * m_applyingFileChange and m_signalingBlocked hold back checkpoints and notifications.
 */
#include "BookmarkModel.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkReaderWriter.h>
#include <Framework/Bookmarks/UpdateBookmarkPreviews.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace kvon {

BookmarkModel::BookmarkModel(KvonDocument* document) : m_document(document)
{
    // The direct connection runs the handler inside the document's emit, so the list is already
    // updated when the emit returns. The document is also the context object, so the connection
    // ends with the document and not with this model.
    if (m_document)
        QObject::connect(
            m_document, &KvonDocument::FileChanged, m_document,
            [this](const wchar_t* path) {
                // A wide string cannot be built from a null pointer, so such a signal is dropped
                // here.
                if (path)
                    onFileChanged(path);
            },
            Qt::DirectConnection);
}

BookmarkModel::~BookmarkModel()
{
    // The bookmarks are shared and may outlive the model, and their handlers capture this, so the
    // handlers have to go first.
    for (const auto& bookmark : m_bookmarks)
        disconnectBookmark(*bookmark);
}

// ToJson stamps this into each file it writes and upgrade() compares the first file read against
// it, so a new value here makes upgrade() rewrite the folder.
const char* BookmarkModel::CurrentVersion()
{
    return "2.2";
}

// An empty result means there is no folder, for lack of a document or of an unversioned path;
// listBookmarkFiles then finds nothing and save fails. Otherwise the trailing slash is part of the
// result, since getFileUri appends the file name directly.
std::wstring BookmarkModel::getBookmarkDir() const
{
    const std::wstring unver = m_document ? m_document->GetUnverPath() : std::wstring();
    return unver.empty() ? std::wstring() : unver + L"Bookmarks/";
}

// The id alone decides the file: "a1" in "/doc/Bookmarks/" gives "/doc/Bookmarks/a1.json".
std::wstring BookmarkModel::getFileUri(const Bookmark& bookmark) const
{
    return getBookmarkDir() + QString::fromStdString(bookmark.getId()).toStdWString() + L".json";
}

std::vector<std::wstring> BookmarkModel::listBookmarkFiles() const
{
    std::vector<std::wstring> paths;
    const std::wstring folder = getBookmarkDir();
    if (folder.empty())
        return paths;
    for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json"))
        paths.push_back(File::ConcatPaths(folder, name));
    return paths;
}

// A damaged bookmark is the user's: it is set aside, never deleted.
std::unique_ptr<Bookmark> BookmarkModel::readOrSetAside(const std::wstring& path) const
{
    std::string error;
    std::unique_ptr<Bookmark> bookmark = BookmarkReaderWriter::FromJson(path, &error);
    // No bookmark and an empty error means the reader has dealt with the file already; only one
    // that parses but holds no usable bookmark is set aside here.
    if (!bookmark && !error.empty())
        SideFile::SetAside(path, error);
    return bookmark;
}

bool BookmarkModel::load()
{
    // Disconnecting uses each bookmark and drops its entry in m_connections, so it comes before
    // the clear. An entry left behind would be keyed by an address that a later bookmark can get
    // again.
    for (const auto& bookmark : m_bookmarks)
        disconnectBookmark(*bookmark);
    m_bookmarks.clear();
    // takeIn emits bookmarkAdded at once, so the block around the loop is what keeps a load
    // silent.
    m_signalingBlocked = true;
    for (const std::wstring& path : listBookmarkFiles())
        if (std::unique_ptr<Bookmark> bookmark = readOrSetAside(path))
            takeIn(std::move(bookmark), false);
    m_signalingBlocked = false;
    return true;
}

// Shares ownership, so the bookmark survives whatever the caller starts with it; getBookmark gives
// a plain pointer.
std::shared_ptr<Bookmark> BookmarkModel::findBookmark(const std::string& id) const
{
    for (const auto& bookmark : m_bookmarks)
        if (bookmark->getId() == id)
            return bookmark;
    return nullptr;
}

// The block is looked at when the posted call runs, not when it is posted.
void BookmarkModel::postChanged(const std::shared_ptr<Bookmark>& bookmark)
{
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<Bookmark> held = bookmark;
    // Only weak references are captured: a strong one would keep an erased bookmark alive until
    // the queue reaches this call.
    MainThread::InvokeAsync([this, alive, held] {
        const std::shared_ptr<Bookmark> bookmark = held.lock();
        if (alive.lock() && bookmark)
            bookmarkChanged.emit(!m_signalingBlocked, bookmark.get());
    });
}

// The id is copied into the call, because the bookmark has left the list by the time it runs.
void BookmarkModel::postRemoved(const std::string& id)
{
    std::weak_ptr<int> alive = m_alive;
    MainThread::InvokeAsync([this, alive, id] {
        if (alive.lock())
            bookmarkRemoved.emit(!m_signalingBlocked, id);
    });
}

// Setters called before this point save nothing and make no undo step, as no handler of the model
// is connected yet. A bookmark is to be taken in once: a second call would list it twice and
// replace its stored connections.
void BookmarkModel::takeIn(const std::shared_ptr<Bookmark>& bookmark, bool createdNow)
{
    auto connections = std::make_unique<signals::connections>();
    // The handlers are kept by the bookmark's own signals, so they hold it weakly or by plain
    // pointer; a shared pointer would make the bookmark keep itself alive.
    std::weak_ptr<Bookmark> held = bookmark;
    Bookmark* raw = bookmark.get();
    // Connected after the bookmark's own subscriptions: the file is written
    // before the checkpoint that records it.
    *connections += bookmark->changed.connect([this, held](Bookmark* changed) {
        // A change the file does not keep would be gone at the next open:
        // the user is told, and no undo step records it.
        m_lastSaveFailed = !save(*changed);
        if (m_lastSaveFailed)
            UserNotificationDispatcher::Instance().showNotification(UserNotification(
                4, "kvon::BookmarkModel", "The bookmark could not be saved: its file could not be written."));
        postChanged(held.lock());
    });
    // The rule is bound with this as its key, which disconnectBookmark uses to unbind it.
    bookmark->name()->bindChanging(this, [this, raw](const Bookmark::Property*, const Dom& value, bool* cancel) {
        renameRule(*raw, value, cancel);
    });
    *connections += bookmark->name()->valueChanged.connect(
        [this](const Bookmark::Property*, const Dom&) {
            if (!m_lastSaveFailed)
                createUndoCheckPoint("Rename bookmark");
        });
    *connections += bookmark->panorama()->valueChanged.connect([this](const Bookmark::Property*, const Dom& value) {
        if (!m_lastSaveFailed)
            createUndoCheckPoint(value.isBool() && value.asBool() ? "Enable panorama view" : "Disable panorama view");
    });
    m_connections[raw] = std::move(connections);
    m_bookmarks.push_back(bookmark);
    // Emitted after the bookmark is listed, so a receiver that looks it up by id finds it.
    bookmarkAdded.emit(!m_signalingBlocked, bookmark, createdNow);
}

// Undoes what takeIn connected: the rename rule through its key, the signal handlers through the
// stored connections. The bookmark must still be alive, since its name property is used.
void BookmarkModel::disconnectBookmark(Bookmark& bookmark)
{
    bookmark.name()->unbind(this);
    const auto it = m_connections.find(&bookmark);
    if (it == m_connections.end())
        return;
    signals::disconnect_all(*it->second, false);
    m_connections.erase(it);
}

// Removes every entry with this id and posts the removal even when none was found, so both callers
// look the bookmark up first.
void BookmarkModel::eraseBookmark(const std::string& id)
{
    for (auto it = m_bookmarks.begin(); it != m_bookmarks.end();) {
        if ((*it)->getId() == id) {
            // Erasing may destroy the bookmark, so it is disconnected while the list still holds
            // it.
            disconnectBookmark(**it);
            it = m_bookmarks.erase(it);
        } else {
            ++it;
        }
    }
    postRemoved(id);
}

// Runs before a new name is stored and can veto it through cancel. Suppose "Door" and "Gate" exist
// and "Gate" is renamed to "Door": makeUnique returns a variant, the change to "Door" is
// cancelled, and setName starts a second change with the variant, which is free and goes through.
void BookmarkModel::renameRule(Bookmark& bookmark, const Dom& value, bool* cancel)
{
    const auto refuse = [cancel] {
        if (cancel)
            *cancel = true;
    };
    const std::string wanted = value.isString() ? value.asString() : std::string();
    // The current name is turned away before makeUnique, which counts this bookmark's own name as
    // taken and would replace it with a variant.
    if (wanted.empty() || wanted == bookmark.getName()) {
        refuse();
        return;
    }
    std::string unique = wanted;
    if (!makeUnique(unique)) {
        refuse();
        return;
    }
    if (unique != wanted) {
        // The free variant is set in its own change, which this rule passes.
        refuse();
        bookmark.setName(unique);
    }
}

// Works on bookmarks that live only in this function: none is taken in, so the setters below
// trigger no save or undo step, and load() has to run afterwards for the list to show the result.
bool BookmarkModel::upgrade()
{
    // The first bookmark that reads tells the version of them all.
    std::vector<std::pair<std::wstring, std::unique_ptr<Bookmark>>> read;
    m_signalingBlocked = true;
    for (const std::wstring& path : listBookmarkFiles())
        if (std::unique_ptr<Bookmark> bookmark = readOrSetAside(path))
            read.emplace_back(path, std::move(bookmark));
    m_signalingBlocked = false;
    if (read.empty() || read.front().second->getVersion() == CurrentVersion())
        return true;

    bool ok = true;
    for (auto& entry : read) {
        const std::wstring& path = entry.first;
        std::unique_ptr<Bookmark>& bookmark = entry.second;
        const QFileInfo info(QString::fromStdWString(path));
        // Some file systems record no birth time; the modification time is used then.
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        // An empty thumbnail marks the preview as missing, which upgradeAllEmptyPreviews looks
        // for.
        bookmark->setThumbnail(std::string());
        bookmark->setId(info.completeBaseName().toStdString());
        bookmark->setCreationDate(created.toUTC().toString(Qt::ISODate).toStdString());
        // save comes first in the expression: with ok in front, one failure would skip all the
        // files after it.
        ok = save(*bookmark) && ok;
    }
    // The flush follows the checkpoint, so no step remains that could bring back files of the old
    // format.
    createUndoCheckPoint("Upgrade bookmark");
    if (m_document)
        m_document->FlushUndoStack();
    return ok;
}

// Creates the folder when needed, so a document's first bookmark can be saved; without a folder
// path the save fails.
bool BookmarkModel::save(const Bookmark& bookmark)
{
    const QString folder = QString::fromStdWString(getBookmarkDir());
    if (folder.isEmpty() || !File::CheckCreateDirectory(folder.toStdWString())) {
        KVON_LOG(Log::Error, "Failed to create the bookmark directory: " << folder.toStdString());
        return false;
    }
    // The id names the file: one that would leave the folder is not written.
    if (!SideFile::IsSafeName(QString::fromStdString(bookmark.getId()).toStdWString())) {
        KVON_LOG(Log::Error, "A bookmark with the id \"" << bookmark.getId() << "\" is not written");
        return false;
    }
    return BookmarkReaderWriter::ToJson(bookmark, getFileUri(bookmark));
}

// While onFileChanged runs, the files already come from an undo or redo, and a new step would be
// recorded on top of it.
void BookmarkModel::createUndoCheckPoint(const char* text)
{
    if (m_document && !m_applyingFileChange)
        m_document->UndoCheckpoint(QString::fromUtf8(text), UndoType_NoTileCache);
}

// The name goes in and out: a free one comes back as it was, a taken one as a free variant. False
// only for an empty name.
bool BookmarkModel::makeUnique(std::string& name) const
{
    if (name.empty()) {
        KVON_LOG(Log::Warning, "empty bookmark name");
        return false;
    }
    std::vector<std::wstring> names;
    for (const auto& bookmark : m_bookmarks)
        names.push_back(QString::fromStdString(bookmark->getName()).toStdWString());
    std::wstring wanted = QString::fromStdString(name).toStdWString();
    // The name is adjusted in place and copied back either way, so the call's result is not
    // needed.
    StringUtils::IsNameUnique(names, wanted, true);
    name = QString::fromStdWString(wanted).toStdString();
    return true;
}

// The bookmark is filled, saved, listed and recorded, in that order. Filling it before takeIn
// keeps its setters from each saving the file, and a failed save returns before the list or the
// undo stack is touched.
std::shared_ptr<Bookmark> BookmarkModel::addBookmark(const std::string& name, const ViewPoint* viewPoint)
{
    std::string unique = name.empty()
                             ? QCoreApplication::translate("kvon::BookmarkModel", "Bookmark").toStdString()
                             : name;
    if (!makeUnique(unique))
        return nullptr;
    ViewPoint camera;
    if (viewPoint) {
        camera = *viewPoint;
    } else {
        KvonApplication* app = KvonApplication::Instance();
        KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        if (!view) {
            KVON_LOG(Log::Warning, "no active view");
            return nullptr;
        }
        camera = view->getCurrentView();
    }
    // Without braces the id is 36 characters of hex digits and hyphens, which works as a file
    // name.
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    auto bookmark = std::make_shared<Bookmark>(unique, camera, id, CurrentVersion());
    bookmark->setCreationDate(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString());
    // The result is not looked at: a preview that cannot be rendered does not stop the bookmark
    // from being added.
    bookmark->updateImage();
    if (!save(*bookmark))
        return nullptr;
    takeIn(bookmark, true);
    createUndoCheckPoint("Add bookmark");
    return bookmark;
}

bool BookmarkModel::removeBookmark(const std::string& id)
{
    const auto it = std::find_if(m_bookmarks.begin(), m_bookmarks.end(),
                                 [&id](const std::shared_ptr<Bookmark>& b) { return b->getId() == id; });
    if (it == m_bookmarks.end())
        return false;
    // The path is worked out while the bookmark is still listed. The file goes first: if it stays,
    // the list and the undo stack are left alone.
    const std::wstring path = getFileUri(**it);
    if (!SideFile::Remove(path, getBookmarkDir())) {
        KVON_LOG(Log::Warning, "bookmark file could not be deleted: " << QString::fromStdWString(path).toStdString());
        return false;
    }
    eraseBookmark(id);
    createUndoCheckPoint("Delete bookmark");
    return true;
}

// The name is compared with the earlier one because the rule can refuse or replace the request.
// From "Gate", asking for "Gate" or an empty name gives false; asking for a taken "Door" gives
// true once saved, though the bookmark ends up with a variant.
bool BookmarkModel::renameBookmark(const std::string& id, const std::string& name)
{
    Bookmark* bookmark = getBookmark(id);
    if (!bookmark)
        return false;
    const std::string before = bookmark->getName();
    // Cleared first, as a refused change reaches no save and would leave the result of an earlier
    // one.
    m_lastSaveFailed = false;
    bookmark->setName(name);
    return bookmark->getName() != before && !m_lastSaveFailed;
}

bool BookmarkModel::setBookmarkPanorama(const std::string& id, bool panorama)
{
    Bookmark* bookmark = getBookmark(id);
    if (!bookmark || bookmark->isPanorama() == panorama)
        return false;
    // The handlers run inside setPanorama, so the flag tells about this change when it is read
    // below.
    m_lastSaveFailed = false;
    bookmark->setPanorama(panorama);
    return bookmark->isPanorama() == panorama && !m_lastSaveFailed;
}

bool BookmarkModel::updatePreview(const std::string& id)
{
    // Held shared, so the bookmark outlasts the rendering even if it leaves the list meanwhile.
    const std::shared_ptr<Bookmark> bookmark = findBookmark(id);
    if (!bookmark)
        return false;
    const Dom before = bookmark->getImage();
    const bool rendered = bookmark->updateImage();
    // Written either way, so the file is in the current form (a changed
    // preview was saved by its change already).
    if (bookmark->getImage() == before)
        save(*bookmark);
    return rendered;
}

void BookmarkModel::upgradeAllEmptyPreviews()
{
    // An empty list returns here too, since all_of is true for no elements.
    if (std::all_of(m_bookmarks.begin(), m_bookmarks.end(),
                    [](const std::shared_ptr<Bookmark>& b) { return !b->getThumbnail().empty(); }))
        return;
    m_signalingBlocked = true;
    UpdateBookmarkPreviews refresh(this, true, true);
    if (refresh.exec(false)) {
        createUndoCheckPoint("Recreate bookmark");
        if (m_document)
            m_document->FlushUndoStack();
    }
    // Lifted whether or not the run succeeded; left set, it would silence the model's later
    // notifications.
    m_signalingBlocked = false;
}

// A path such as "Bookmarks/a1.json" is handled; "Bookmarks/sub/a1.json" is not, its folder part
// being longer than the 10 characters of "Bookmarks/". After the checks, the file of a listed
// bookmark updates it, an unlisted one is taken in, and a missing file drops its bookmark.
void BookmarkModel::onFileChanged(const std::wstring& path)
{
    // Only files right in the folder, as the list reads them.
    if (!StringUtils::StartsWith(path, std::wstring(L"Bookmarks/"), false)
        || File::PathName(path).size() != std::wstring(L"Bookmarks/").size()
        || !SideFile::IsSafeName(File::FileName(path)) || File::GetExtensionName(path, true) != L".json"
        || !m_document)
        return;
    const std::wstring full = m_document->GetUnverPath() + path;
    const std::string id = QString::fromStdWString(File::BaseName(path)).toStdString();
    // A return added between here and the reset at the end would leave the flag set, and later
    // edits would make no undo step.
    m_applyingFileChange = true;
    if (SideFile::IsFile(full, getBookmarkDir())) {
        // A file that does not read is left out (and set aside as when loading).
        if (std::unique_ptr<Bookmark> read = BookmarkReaderWriter::FromJson(full)) {
            // Updated in place, so pointers to the bookmark and its connections stay valid.
            if (const std::shared_ptr<Bookmark> known = findBookmark(read->getId())) {
                // The values an edit changes, not saved again; the camera
                // stays as it was.
                known->blockSignaling(true);
                *known = *read;
                known->blockSignaling(false);
                // Lists showing it learn of the undone edit too.
                postChanged(known);
            } else {
                // The case of an undone delete or a redone add.
                takeIn(std::shared_ptr<Bookmark>(std::move(read)), false);
            }
        }
    } else if (findBookmark(id)) {
        // The case of an undone add or a redone delete: the file is gone already, so only the list
        // changes.
        eraseBookmark(id);
    }
    m_applyingFileChange = false;
}

// This is the live list: adding, removing, loading and file changes alter it, so no iterator is to
// be kept across them.
const std::vector<std::shared_ptr<Bookmark>>& BookmarkModel::bookmarks() const
{
    return m_bookmarks;
}

size_t BookmarkModel::count() const
{
    return m_bookmarks.size();
}

// The caller does not own the result, which is good only while something still holds the bookmark.
Bookmark* BookmarkModel::getBookmark(const std::string& id) const
{
    for (const auto& bookmark : m_bookmarks)
        if (bookmark->getId() == id)
            return bookmark.get();
    return nullptr;
}

// Compares exactly and gives the first match. Adding and renaming keep names apart, but names read
// from files are not checked, so two bookmarks can share one.
Bookmark* BookmarkModel::getBookmarkByName(const std::string& name) const
{
    for (const auto& bookmark : m_bookmarks)
        if (bookmark->getName() == name)
            return bookmark.get();
    return nullptr;
}

} // namespace kvon
