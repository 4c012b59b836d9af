/*
 * Plays a storyboard by moving a play time along and signalling each move. In clock play a timer
 * only prompts advance(), which works out the time from where play began plus what the clock has
 * measured; in stepped play the caller moves the time with setPlayTime. Both modes count as
 * playing, share the marker and end through stopHere, while clock play also ends by itself at the
 * duration. The duration lives in the stored content and grows when item edits reach past it.
 */
#include "StoryboardQt.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// About 25 steps a second: the slider of a player follows smoothly.
const int kStoryboardQtStepMs = 40;

} // namespace

StoryboardQt::StoryboardQt(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    content = Dom::Object();
    // Sets only how often the time is refreshed. A late tick makes a bigger step but does not slow
    // play down, as the time comes from the clock. The timer is a child of this object and is
    // deleted with it.
    m_timer->setInterval(kStoryboardQtStepMs);
    connect(m_timer, &QTimer::timeout, this, &StoryboardQt::advance);
}

StoryboardQt::~StoryboardQt() = default;

double StoryboardQt::duration() const
{
    if (!content.isObject() || !content["duration"].isNumber())
        return 0.0;
    const double seconds = content["duration"].asDouble(0.0);
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

void StoryboardQt::setDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    if (!content.isObject())
        content = Dom::Object();
    if (content["duration"].isNumber() && content["duration"].asDouble(0.0) == seconds)
        return;
    content["duration"] = seconds;
    Q_EMIT durationChanged();
    // Comes after the new duration is stored, because setPlayTime clamps to it: at play time 8, a
    // cut to 5 moves the play time to 5.
    if (m_playTime > seconds)
        setPlayTime(seconds);
}

double StoryboardQt::zoomResolution() const
{
    if (!content.isObject() || !content["zoomResolution"].isNumber())
        return 0.0;
    const double seconds = content["zoomResolution"].asDouble(0.0);
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

// Zero, negative or non-finite values are ignored, leaving the old one. No signal is sent, as this
// is only the scale last shown.
void StoryboardQt::setZoomResolution(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return;
    if (!content.isObject())
        content = Dom::Object();
    content["zoomResolution"] = seconds;
}

void StoryboardQt::setName(const std::string& newName)
{
    if (newName == name)
        return;
    name = newName;
    if (content.isObject())
        content["name"] = newName;
    Q_EMIT propertyChanged();
}

// Only ever lengthens the duration. Items ending at 8 and 13 raise a duration of 10 to 13;
// shortening them later leaves 13. Numbers of the wrong type count as 0.
void StoryboardQt::itemsChanged()
{
    // Read straight from the stored items: this runs on every item edit.
    double end = 0.0;
    if (content.isObject() && content.has("items") && content["items"].isArray()) {
        for (const Dom& item : content["items"].array()) {
            if (!item.isObject())
                continue;
            const double start = item["startTime"].isNumber() ? item["startTime"].asDouble(0.0) : 0.0;
            const double length = item["duration"].isNumber() ? item["duration"].asDouble(0.0) : 0.0;
            end = std::max(end, start + length);
        }
    }
    if (std::isfinite(end) && end > duration())
        setDuration(end);
    Q_EMIT propertyChanged();
}

void StoryboardQt::setPlayTime(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    seconds = std::min(std::max(seconds, 0.0), duration());
    if (seconds == m_playTime)
        return;
    m_playTime = seconds;
    // Without a new base the next tick would jump back. Moved to 7 during clock play, the time
    // goes on from 7 and reads 7.04 after 40 ms.
    if (isPlaying()) {
        // Playing goes on from the new time.
        m_playStart = seconds;
        m_clock.restart();
    }
    Q_EMIT playTimeChanged(m_playTime);
}

bool StoryboardQt::isPlaying() const
{
    return m_stepped || m_timer->isActive();
}

void StoryboardQt::play()
{
    const double end = duration();
    if (isPlaying() || end <= 0.0)
        return;
    // The rewind comes before the marker is taken, so replaying from the end leaves the marker at
    // 0.
    if (m_playTime >= end)
        setPlayTime(0.0);
    m_playStart = m_playTime;
    m_marker = m_playTime;
    m_clock.start();
    m_timer->start();
    Q_EMIT playingChanged(true);
}

// Leaves the timer off, so advance() does not run and compete with the caller's steps. Unlike
// play(), it does not rewind from the end.
void StoryboardQt::playStepped()
{
    if (isPlaying() || duration() <= 0.0)
        return;
    m_marker = m_playTime;
    m_stepped = true;
    Q_EMIT playingChanged(true);
}

void StoryboardQt::stopHere()
{
    if (!isPlaying())
        return;
    m_timer->stop();
    m_stepped = false;
    Q_EMIT playingChanged(false);
}

void StoryboardQt::stopToMarker()
{
    // Stopping first makes setPlayTime a plain move with no clock restart. It also clamps a marker
    // that lies past a shortened duration.
    stopHere();
    setPlayTime(m_marker);
}

void StoryboardQt::stopToZero()
{
    stopHere();
    setPlayTime(0.0);
}

// Sets `m_playTime` directly, since setPlayTime would restart the clock on every tick. A start at
// 2 with 1500 ms elapsed gives 3.5.
void StoryboardQt::advance()
{
    const double end = duration();
    const double now = m_playStart + m_clock.elapsed() / 1000.0;
    if (now >= end) {
        // Stopped before the signals, so listeners already see isPlaying() as false. The last time
        // reported is exactly the duration, however late the tick.
        m_timer->stop();
        if (m_playTime != end) {
            m_playTime = end;
            Q_EMIT playTimeChanged(end);
        }
        Q_EMIT playingChanged(false);
        return;
    }
    if (now != m_playTime) {
        m_playTime = now;
        Q_EMIT playTimeChanged(now);
    }
}

} // namespace kvon
