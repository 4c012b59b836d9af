#include "TileCacheUpdater.h"

#include <QThread>

#include <atomic>

namespace kvon {

namespace {

std::atomic<int> s_tileCacheMaxGenerationThreads{QThread::idealThreadCount()};

} // namespace

void TileCacheUpdater::SetMaxGenerationThreadCount(int count)
{
    s_tileCacheMaxGenerationThreads = count;
}

int TileCacheUpdater::GetMaxGenerationThreadCount()
{
    return s_tileCacheMaxGenerationThreads;
}

void TileCacheUpdater::ShutDown()
{
    // No update thread or registered tile set exists in this layer yet, so
    // there is nothing to stop; they arrive with tile-set registration.
}

} // namespace kvon
