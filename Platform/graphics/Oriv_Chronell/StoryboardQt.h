#pragma once

// The Qt face of a storyboard: its play time, played along the clock from
// `play` until `stopHere` or the end. What the time shows in the view is
// TimelineModelQt::render's.
//
// Main thread only.

#include <Oriv_Chronell/Storyboard.h>

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace kvon {

class StoryboardQt : public QObject, public Storyboard {
    Q_OBJECT

public:
    explicit StoryboardQt(QObject* parent = nullptr);
    ~StoryboardQt() override;

    // Seconds: the stored "duration" when it is a finite number not below
    // zero, otherwise 0.
    double duration() const;
    // Stores the duration (negative or not finite: 0); the play time stays
    // within it.
    void setDuration(double seconds);
    // Seconds per step of the timeline's scale as last shown ("zoomResolution");
    // 0 when none was stored. Kept in the file, not an undo step.
    double zoomResolution() const;
    void setZoomResolution(double seconds);
    // Renames it and tells the listeners.
    void setName(const std::string& name);
    // The duration grows to the end of the last item.
    void itemsChanged() override;

    // Seconds from the start, within [0, duration].
    double playTime() const { return m_playTime; }
    // Moves the play time (kept within [0, duration]; not finite: ignored).
    void setPlayTime(double seconds);

    bool isPlaying() const;
    // Plays from the play time, from the start when it is at the end.
    // Nothing to play (a zero duration) or already playing: nothing happens.
    void play();
    // Plays with the clock stopped: only setPlayTime moves the play time,
    // one recorded frame after the other (a video export); stopHere ends it.
    void playStepped();
    // Stops where it is.
    void stopHere();
    // Stops and goes back to the marker: where the last play started (0
    // before any).
    void stopToMarker();
    // Stops and goes back to the start.
    void stopToZero();
    double marker() const { return m_marker; }

Q_SIGNALS:
    void propertyChanged();
    void durationChanged();
    void playTimeChanged(double time);
    void playingChanged(bool playing);

private:
    void advance();

    QTimer* m_timer;
    QElapsedTimer m_clock;
    double m_playTime = 0.0;
    double m_playStart = 0.0;
    double m_marker = 0.0;
    bool m_stepped = false;
};

} // namespace kvon
