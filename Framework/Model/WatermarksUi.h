#pragma once

// The watermarks of the model shown in one view, by unique name: read from
// the model's "Resources/Watermarks/" folder, written back there, and read
// again when undo or redo changes a file of that folder.
//
// A deleted watermark's files leave the folder at once, the old files of a
// renamed one with the commit that records the new name; the undo journal
// takes either removal into the next step.
//
// Made by the view when it takes a document. Main thread only.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kvon {

class KvonView;
class WatermarkUi;

class WatermarksUi : public QObject {
    Q_OBJECT

public:
    // Reads the view's watermarks (logged when that fails) and follows the
    // document's file changes.
    explicit WatermarksUi(KvonView* view);
    // Writes every watermark's file first.
    ~WatermarksUi() override;

    // Replaces the collection by what the folder holds; false without a
    // view, or when a file could not be read (the others are kept).
    bool reload();
    // Every watermark's JSON file, in name order. Failures are not reported.
    void writeJSONs();

    // A new watermark showing the picture at `path`, named after the file
    // (made unique); null when the path is no file or no readable picture.
    WatermarkUi* createAndAddWatermark(const QString& path, bool commit);
    // Unknown names are ignored. Its files are removed from the folder
    // whether or not the deletion is committed.
    void deleteWatermark(const QString& name, bool commit);

    WatermarkUi* operator[](const QString& name) const;
    bool containsWatermark(const QString& name) const;
    int count() const;
    // Appends the names in ascending order.
    void getNames(QStringList& names) const;
    QString getWatermarksFolder() const;

    void commitAdd();
    void commitDelete();
    void commitChanges(const QString& undoText);

Q_SIGNALS:
    void watermarkAdded(const QString& name);
    void watermarkRemoved(const QString& name);
    void watermarkRenamed(const QString& newName, const QString& oldName);
    void watermarksReset();

private Q_SLOTS:
    void onNameHasChanged(const QString& newName, const QString& oldName);
    void onFileChanged(const wchar_t* fileName);

private:
    void addWatermark(WatermarkUi* watermark);
    void clear();
    // Removes the files left by renamed watermarks, except those a present
    // watermark writes.
    void removeObsoleteFiles();

    QPointer<KvonView> m_view;
    QMap<QString, WatermarkUi*> m_watermarks;
    QString m_folder;
    QSet<QString> m_obsoleteFiles;
};

} // namespace kvon
