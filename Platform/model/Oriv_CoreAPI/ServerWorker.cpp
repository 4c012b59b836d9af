#include "ServerWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace kvon {
namespace api {

bool ServerWorker::run(std::function<void(const std::atomic<bool>& abort)> work)
{
    struct Shared {
        std::atomic<bool> abort{false};
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    m_cancel = false;
    std::thread([shared, work = std::move(work)] {
        work(shared->abort);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->done = true;
        shared->finished.notify_all();
    }).detach();
    const auto ended = [&shared, this] {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->done || m_cancel;
    };
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // The calling thread's events go on (the dialog answers, its Cancel works).
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &ended] {
            if (ended())
                loop.quit();
        });
        poll.start();
        if (!ended())
            loop.exec();
    } else {
        std::unique_lock<std::mutex> lock(shared->mutex);
        while (!shared->finished.wait_for(lock, std::chrono::milliseconds(20), [&shared] { return shared->done; })
               && !m_cancel) {
        }
    }
    if (!m_cancel)
        return true;
    shared->abort = true;
    return false;
}

} // namespace api
} // namespace kvon
