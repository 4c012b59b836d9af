#pragma once

// The storyboard dock's content: the storyboards of the active document,
// their timeline, play controls, zoom, item details and the add-item
// commands.
//
// Main thread only.

#include "CameraPathFromRoadDialog.h"

#include <Oriv_Chronell/Storyboard.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/StoryboardItem.h>
#include <Oriv_UiComponents/KvonTimeEdit.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace kvon {

class CameraPathSettings;
class KvonView;
class StoryboardItemSettings;
class StoryboardLibrary;
class StoryboardQt;
class StoryboardSunSkySettings;
class TimelineModelQt;
class TimelineView;

class ChronellWidget : public QWidget {
    Q_OBJECT

public:
    // The controls, made in code and named as the dock's tests and styles
    // find them.
    struct Form {
        QLabel* lblStoryboardName = nullptr;
        QLineEdit* leStoryboardName = nullptr;
        QLabel* lblStoryboardDuration = nullptr;
        KvonTimeEdit* teStoryboardDuration = nullptr;
        QToolButton* tbPlayStoryboard = nullptr;
        QToolButton* tbStopStoryboard = nullptr;
        QToolButton* tbFollowPlayPosition = nullptr;
        QToolButton* tbAddCameraPath = nullptr;
        QToolButton* tbAddAnimation = nullptr;
        QToolButton* tbAddCaption = nullptr;
        QToolButton* tbAddTitle = nullptr;
        QToolButton* tbAddDateTime = nullptr;
        QToolButton* tbImportStoryboard = nullptr;
        QToolButton* tbNewStoryboard = nullptr;
        QToolButton* tbExportStoryboard = nullptr;
        QToolButton* tbRecordStoryboard = nullptr;
        QToolButton* tbZoomOut = nullptr;
        QToolButton* tbZoomIn = nullptr;
        QComboBox* cbZoomResolutions = nullptr;
        QToolButton* tbItemDetails = nullptr;
        QToolButton* tbStoryboardLibrary = nullptr;
        QSplitter* splitter = nullptr;
        TimelineView* gvTimeline = nullptr;
        QScrollArea* scrollArea = nullptr;
        QStackedWidget* swDetails = nullptr;
        std::map<int, QAction*> addActions; // by item type
        QAction* actionGlobalSunSky = nullptr;
        QAction* actionAddCameraPathFromFDO = nullptr;
        QAction* actionAddCameraPathFromRoad = nullptr;
    };

    explicit ChronellWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ChronellWidget() override;

    // At least the form's own size, so that a docked storyboard opens with
    // the timeline and an item's details readable.
    QSize sizeHint() const override;

    void setModel(TimelineModelQt* model);
    TimelineModelQt* model() const { return m_model; }
    const Form& form() const { return *m_form; }
    TimelineView* timelineView() const { return m_timelineView; }

    const TimelineID& currentStoryboardId() const { return m_currentStoryboardId; }
    const TimelineID& currentItemId() const { return m_currentItemId; }
    const TimelineID& currentTrackId() const { return m_currentTrackId; }
    int fitEntryIndex() const { return m_fitEntryIndex; }
    int detailsWidth() const { return m_detailsWidth; }
    StoryboardLibrary* library() const { return m_library; }
    StoryboardSunSkySettings* sunSkySettings() const { return m_sunSkySettings; }
    // The editor of an item type 1..12, or the empty-item page for 0.
    StoryboardItemSettings* itemEditor(int type) const;

    // Puts one panel into the details area; null collapses it.
    void showDetailsWidget(QWidget* widget);
    StoryboardItem* findItem(const TimelineID& itemId, const TimelineID& trackId) const;

    // Answers the import command's question for storyboard files: parent,
    // caption, start folder and filter in, the chosen paths (none: cancelled)
    // out. Replaces the file dialog; an empty function restores it.
    using ImportFilesQuestion = std::function<QStringList(QWidget* parent, const QString& caption,
                                                          const QString& folder, const QString& filter)>;
    static void SetImportFilesQuestion(ImportFilesQuestion question);

    // The camera view of a road view point with the user's offsets: the
    // preview and every keyframe of a camera path along a road.
    // After the road pick: the settings dialog, then the camera path along
    // the road as one undo step; an id naming no road only logs.
    void addCameraPathFromRoad(const ClassFeatureID& roadId);
    static ViewPoint RoadCameraView(const ViewPoint& road,
                                    const CameraPathFromRoadDialog::CameraPathFromRoadSettings& settings);

Q_SIGNALS:
    void startingInteractiveSelection();
    void finishedInteractiveSelection(bool modelClosed);

public Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* view);
    void onCurrentStoryboardChanged(const kvon::TimelineID& newSB);
    void onStoryboardPropertyChanged();
    void onStoryboardDurationChanged();
    void onPlayTimeChanged();
    void onPlayChanged(bool isPlaying);
    void onPlayClicked();
    void onStopClicked();
    void onRecordClicked();
    void onAddNewStoryboardClicked();
    void onExportCurrentStoryboardClicked();
    void onImportStoryboardsClicked();
    void storyboardImported(const kvon::TimelineID& sbID);
    void onChangeStoryboardName();
    void onChangeStoryboardDuration();
    void onChangeStoryboardDurationFinsihed();
    void onFocusChanged(QWidget* old, QWidget* now);

    void onZoomInClicked();
    void onZoomOutClicked();
    void onZoomExtendsClicked();
    void onZoomTimeResolutionComboSelectionChanged();
    void onZoomTimeResolutionChanged(const double seconds);

    void showItemDetails(bool show);
    void showStoryboardLibrary(bool show);
    void showStoryboardSunSkySettings();
    void onItemSelected(const kvon::TimelineID& storyboarditemID, const kvon::TimelineID& trackID,
                        bool forEdit = false);
    void onItemSelectedForEdit(const kvon::TimelineID& storyboarditemID, const kvon::TimelineID& trackID);
    void onKeyframeSelected(const kvon::TimelineID& keyframeID, const kvon::TimelineID& camPathItemID,
                            const kvon::TimelineID& trackID);
    void onKeyframeSelectedForEdit(const kvon::TimelineID& keyframeID, const kvon::TimelineID& camPathItemID,
                                   const kvon::TimelineID& trackID);

    void onAddItem();
    void onAddItem(kvon::StoryboardItem::Type type);
    void onImportCameraPath();
    void onAddCameraPathFromRoad();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void buildAddItemActions();
    void fillZoomCombo();
    void updateZoomControls();
    bool isZoomable() const;
    StoryboardQt* currentStoryboard() const;
    // Scrolls the timeline to a new item and selects it.
    void showNewItem(const TimelineID& itemId);
    void setKeepSceneVisible(bool keep);

    std::shared_ptr<Form> m_form;
    int m_detailsWidth = 0;
    bool m_playing = false;
    bool m_playTimeMoved = true;
    TimelineID m_currentStoryboardId;
    TimelineID m_currentTrackId;
    TimelineID m_currentItemId;
    int m_fitEntryIndex = -1;
    QPointer<TimelineModelQt> m_model;
    TimelineView* m_timelineView = nullptr;
    StoryboardLibrary* m_library = nullptr;
    StoryboardSunSkySettings* m_sunSkySettings = nullptr;
    std::map<int, StoryboardItemSettings*> m_editors; // 0: the empty-item page
    CameraPathSettings* m_cameraPathSettings = nullptr;
    QMenu* m_cameraPathMenu = nullptr;
    QMenu* m_animationMenu = nullptr;
    QMenu* m_dateTimeMenu = nullptr;
    bool m_zoomComboStepped = false;
    bool m_keepSceneVisible = false;
    bool m_durationStepped = false; // changed under the lock since the last finished edit
    std::vector<QMetaObject::Connection> m_modelConnections;
    std::vector<QMetaObject::Connection> m_storyboardConnections;
    std::vector<TimelineID> m_importedStoryboards; // added while one import runs
};

} // namespace kvon
