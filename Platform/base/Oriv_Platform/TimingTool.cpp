/*
 * Reads a steady clock and sums up timed measurements by number. A Scoped_Timing reads the clock
 * at both ends of its life and adds the difference to its number's record. Records sit in one map
 * under one mutex; the latest reading is a separate atomic, readable without it.
 */
#include "TimingTool.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>

namespace kvon {

namespace {

std::mutex& timingMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<int, TimingTool::Measurement>& timingMeasurements()
{
    static std::map<int, TimingTool::Measurement> measurements;
    return measurements;
}

double timingClockSeconds()
{
    using clock = std::chrono::steady_clock;
    // Initialised before the second now() is read, so the first result is about 0 and none is
    // negative.
    static const clock::time_point start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

} // namespace

std::atomic<double> TimingTool::s_time{0.0};

double TimingTool::UpdateElapsedTime()
{
    const double now = timingClockSeconds();
    s_time.store(now);
    return now;
}

void TimingTool::addMeasurement(int id, double seconds)
{
    seconds = std::max(0.0, seconds);
    std::lock_guard<std::mutex> lock(timingMutex());
    // A new id starts from a zeroed record. Adding 0.2 and then 0.1 gives count 2, total 0.3, last
    // 0.1 and max 0.2.
    Measurement& m = timingMeasurements()[id];
    ++m.count;
    m.total += seconds;
    m.last = seconds;
    m.max = std::max(m.max, seconds);
}

TimingTool::Measurement TimingTool::getMeasurement(int id)
{
    std::lock_guard<std::mutex> lock(timingMutex());
    const auto it = timingMeasurements().find(id);
    return it == timingMeasurements().end() ? Measurement() : it->second;
}

void TimingTool::clearMeasurements()
{
    std::lock_guard<std::mutex> lock(timingMutex());
    timingMeasurements().clear();
}

Scoped_Timing::Scoped_Timing(int id) : m_id(id), m_start(TimingTool::UpdateElapsedTime()) {}

Scoped_Timing::~Scoped_Timing()
{
    // Reading the clock here also moves s_time forward, as the constructor did.
    TimingTool::addMeasurement(m_id, TimingTool::UpdateElapsedTime() - m_start);
}

std::string TimingTool::LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string line;
    // If the file cannot be opened, the line stays empty.
    std::getline(file, line);
    return line;
}

} // namespace kvon
