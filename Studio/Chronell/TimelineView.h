#pragma once

// The time axis of one storyboard: its items as bars on their tracks, the
// play position, and the zoom of the axis (seconds per scale step).
//
// Main thread only.

#include <Oriv_Chronell/StoryboardQt.h>

#include <QGraphicsView>
#include <QPointer>

#include <vector>

namespace kvon {

class StoryboardQt;

class TimelineView : public QGraphicsView {
    Q_OBJECT

public:
    explicit TimelineView(QWidget* parent = nullptr);
    ~TimelineView() override;

    // The track every camera animation is laid out on.
    static const TimelineID& CameraTrackId();

    void setStoryboard(StoryboardQt* storyboard);
    StoryboardQt* storyboard() const;

    // Finest first.
    const std::vector<double>& getTimeResolutions() const;
    double getTimeResolution() const;
    // A resolution outside the list is taken as the nearest one in it; zero
    // or less changes nothing.
    void zoomToTimeResolution(double seconds);
    bool canZoomIn() const;
    bool canZoomOut() const;

    // The track an item of the storyboard lies on; empty for none.
    TimelineID trackOf(const TimelineID& itemId) const;
    using QGraphicsView::ensureVisible;
    void ensureVisible(const TimelineID& itemId, const TimelineID& trackId);
    void selectKeyframe(const TimelineID& keyframeId, const TimelineID& itemId, const TimelineID& trackId);
    // Selects the item alone, as a click on it does.
    void selectItem(const TimelineID& itemId, const TimelineID& trackId);
    const TimelineID& selectedItemId() const { return m_selectedItem; }
    const TimelineID& selectedKeyframeId() const { return m_selectedKeyframe; }
    bool followsPlayPosition() const { return m_follow; }
    // Pixels per scale step.
    static constexpr double kStepWidth = 100.0;

public Q_SLOTS:
    void zoomIn();
    void zoomOut();
    // The smallest resolution that shows the whole storyboard.
    void zoomExtends();
    void followPlayPosition(bool follow);
    void rebuild();

Q_SIGNALS:
    void zoomTimeResolutionChanged(const double seconds);
    void followPlayPositionHasChanged(bool follow);
    void itemSelected(const kvon::TimelineID& itemId, const kvon::TimelineID& trackId);
    void itemSelectedForEdit(const kvon::TimelineID& itemId, const kvon::TimelineID& trackId);
    void keyframeSelected(const kvon::TimelineID& keyframeId, const kvon::TimelineID& itemId,
                          const kvon::TimelineID& trackId);
    void keyframeSelectedForEdit(const kvon::TimelineID& keyframeId, const kvon::TimelineID& itemId,
                                 const kvon::TimelineID& trackId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setResolutionIndex(int index);
    void onPlayTime(double seconds);
    QGraphicsItem* barOf(const TimelineID& itemId) const;
    TimelineID itemAt(const QPoint& pos) const;

    QPointer<StoryboardQt> m_storyboard;
    std::vector<double> m_resolutions;
    int m_resolution;
    bool m_follow = true;
    TimelineID m_selectedItem;
    TimelineID m_selectedKeyframe;
    QGraphicsLineItem* m_playLine = nullptr;
    QMetaObject::Connection m_boardChanged[3];
};

} // namespace kvon
