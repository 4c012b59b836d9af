/*
 * Runs OnTimer callbacks through QTimer objects that know only a number. Start gives each QTimer a
 * fresh id and files the record under it; the timeout looks the id up, so a timer that was stopped
 * or replaced finds nothing and does nothing.
 */
#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>

#include <QTimer>

#include <map>
#include <new>

namespace Gyrant {

struct IntervalTimer::Record {
    IntervalTimer* owner = nullptr;
    bool repeating = false;
    int timerId = 0; // 0 = not running
    QTimer* timer = nullptr;
};

namespace {

// Timer id -> record; the records are owned by their timers.
std::map<int, IntervalTimer::Record*>& intervalTimerMap()
{
    static std::map<int, IntervalTimer::Record*> map;
    return map;
}

int intervalTimerNextId = 0;

void intervalTimerKill(IntervalTimer::Record* record)
{
    if (record->timer) {
        record->timer->stop();
        // The record may be freed from inside its own timeout.
        record->timer->deleteLater();
        record->timer->disconnect();
        record->timer = nullptr;
    }
    intervalTimerMap().erase(record->timerId);
    record->timerId = 0;
}

void intervalTimerFire(int id)
{
    auto& map = intervalTimerMap();
    const auto it = map.find(id);
    if (it == map.end())
        return;
    IntervalTimer::Record* record = it->second;
    // A one-shot is taken down before its callback, so OnTimer sees IsRunning as false and can
    // call Start again. The record is not read after OnTimer returns.
    if (!record->repeating)
        intervalTimerKill(record);
    if (record->owner)
        record->owner->OnTimer();
}

} // namespace

IntervalTimer::IntervalTimer() : record(new (std::nothrow) Record)
{
    if (record)
        record->owner = this;
}

IntervalTimer::~IntervalTimer()
{
    // The map entry has to go before the record it points to.
    Stop();
    delete record;
}

bool IntervalTimer::Start(double seconds, bool repeating)
{
    if (!record)
        return false;
    // The old timer goes before the interval is checked, so a refused restart also leaves this
    // object stopped.
    if (record->timerId != 0)
        intervalTimerKill(record);
    record->repeating = repeating;
    // 0.0159 s becomes 15 ms; -0.0005 s truncates to 0 and is accepted.
    const int interval = int(seconds * 1000.0);
    if (interval < 0)
        return false; // refused, like a timer the system would not give
    const int id = ++intervalTimerNextId;
    auto* timer = new QTimer;
    timer->setSingleShot(!repeating);
    QObject::connect(timer, &QTimer::timeout, [id]() { intervalTimerFire(id); });
    timer->start(interval);
    if (!timer->isActive()) {
        delete timer;
        return false;
    }
    record->timer = timer;
    record->timerId = id;
    intervalTimerMap()[id] = record;
    return true;
}

void IntervalTimer::Stop()
{
    if (record && record->timerId != 0)
        intervalTimerKill(record);
}

bool IntervalTimer::IsRunning() const
{
    return record && record->timerId != 0;
}

} // namespace Gyrant
