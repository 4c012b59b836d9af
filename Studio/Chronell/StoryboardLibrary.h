#pragma once

// The storyboards of a timeline as a list: make, rename, retime and pick
// the current one. Each change is one undo step of the timeline.
//
// Main thread only.

#include <Oriv_Chronell/Storyboard.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QListWidget;

namespace kvon {

class TimelineModelQt;

class StoryboardLibrary : public QWidget {
    Q_OBJECT

public:
    explicit StoryboardLibrary(const QString& userFolder, QWidget* parent = nullptr);
    ~StoryboardLibrary() override;

    void setModel(TimelineModelQt* model);
    TimelineModelQt* model() const;

    // Makes a storyboard with a free default name and makes it current.
    TimelineID addNewStoryboard();
    void changeStoryboardName(const TimelineID& id, const QString& name);
    void changeStoryboardDuration(const TimelineID& id, double seconds);
    // Asks for a file (proposed from the storyboard's name) and writes the
    // storyboard to it as the import reads it; a failure says so in a box.
    void exportStoryboard(const TimelineID& id, const QString& caption);
    void selectStoryboards(const std::vector<TimelineID>& ids);
    // Where the next import or export starts: the folder of the last import
    // or export, at first the user folder of the first library made.
    static QString getUserStoryboardImportExportFolder();
    static void setUserStoryboardImportExportFolder(const QString& folder);
    std::vector<TimelineID> selectedStoryboards() const;

Q_SIGNALS:
    void importStoryboardsClicked();

private:
    void refill();
    void onRowActivated();

    // Shared by every library of the process.
    static QString m_userStoryboardImportExportFolder;
    QString m_userFolder;
    QPointer<TimelineModelQt> m_model;
    QListWidget* m_list;
    QMetaObject::Connection m_listChanged;
};

} // namespace kvon
