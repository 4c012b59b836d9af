#include "SharedSegment.h"

#include <Oriv_Platform/Log.h>

#include <QElapsedTimer>
#include <QSharedMemory>
#include <QThread>

namespace kvon {

bool SharedSegment::Create(QSharedMemory& segment, int size)
{
    // Each round may destroy one orphan; the key file made anew after it may
    // answer to another. A segment held by a live process fails every round.
    constexpr int rounds = 4;
    int found = -1;
    for (int round = 0; round < rounds; ++round) {
        if (segment.create(size)) {
            if (found >= 0)
                KVON_LOG(Log::Info, "shared memory '" << segment.key() << "': a segment of " << found
                                                      << " bytes left by an ended process was made anew");
            return true;
        }
        if (segment.error() != QSharedMemory::AlreadyExists || round == rounds - 1)
            return false;
        if (!segment.attach()) {
            if (segment.error() == QSharedMemory::NotFound)
                continue; // its holder ended between the two calls
            return false;
        }
        // Qt destroys a segment and its key file when the last process
        // detaches: detaching from an orphan removes it, a held one stays.
        found = segment.size();
        segment.detach();
    }
    return false;
}

void SharedSegment::Release(QSharedMemory& segment, int waitMs)
{
    if (!segment.isAttached())
        return;
    const QString key = segment.key();
    const QString nativeKey = segment.nativeKey();
    segment.detach();
    // Once destroyed, its key file is gone too and an attach finds nothing.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QSharedMemory probe;
        if (key.isEmpty())
            probe.setNativeKey(nativeKey);
        else
            probe.setKey(key);
        if (!probe.attach())
            return;
        probe.detach();
        if (clock.elapsed() >= waitMs)
            return;
        QThread::msleep(5);
    }
}

} // namespace kvon
