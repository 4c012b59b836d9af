#pragma once

// The process's clock for animation and performance figures, and a record
// of timed measurements by number. The clock counts seconds from the first
// time it is read; s_time holds the value of the latest reading, so code
// driven by one frame sees one time. Thread-safe.

#include <atomic>
#include <cstdint>
#include <string>

namespace kvon {

class TimingTool {
public:
    // What was measured under one number.
    struct Measurement {
        uint64_t count = 0;
        double total = 0.0; // seconds
        double last = 0.0;
        double max = 0.0;
    };

    // Reads the clock (seconds, steady), keeps the value in s_time and returns it.
    static double UpdateElapsedTime();
    static std::atomic<double> s_time;

    // Adds one measurement of `seconds` under `id`; negative times count as 0.
    static void addMeasurement(int id, double seconds);
    static Measurement getMeasurement(int id);
    static void clearMeasurements();

    // The machine's load averages as the kernel gives them (/proc/loadavg,
    // without the line end), printed beside performance figures, which
    // depend on it; empty where the system does not say.
    static std::string LoadAverage();
};

// Measures its own lifetime under `id`.
class Scoped_Timing {
public:
    explicit Scoped_Timing(int id);
    ~Scoped_Timing();
    Scoped_Timing(const Scoped_Timing&) = delete;
    Scoped_Timing& operator=(const Scoped_Timing&) = delete;

private:
    int m_id;
    double m_start;
};

} // namespace kvon
