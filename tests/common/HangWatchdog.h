#pragma once

// Aborts the test program, naming what hung, when it lives longer than the
// hang timeout: for a step that would wait forever on the thread that runs
// it (a FIFO opened for reading). It never judges the time taken.

#include <common/TestSupport.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace oriv::test {

class HangWatchdog {
public:
    explicit HangWatchdog(std::string what) : m_what(std::move(what))
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, hangTimeout, [this] { return m_finished; })) {
                std::fprintf(stderr, "hang: %s\n", m_what.c_str());
                std::abort();
            }
        });
    }
    ~HangWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace oriv::test
