#pragma once

// A System V segment under a QSharedMemory key with no process attached: what
// a process that crashed while holding the key leaves in the kernel. The
// destructor removes it only if it is still the one made here.

#include <QFile>
#include <QSharedMemory>
#include <QString>
#include <QStringList>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace oriv::test {

class OrphanSegment {
public:
    OrphanSegment(const QString& key, int size)
    {
        // Qt derives the kernel's key from its key file, as ftok(file, 'Q').
        // Another run's orphan may answer to it already: the key file is
        // then made anew while the old one, kept aside, holds its inode.
        const QString keyFile = QSharedMemory(key).nativeKey();
        const bool madeHere = !QFile::exists(keyFile);
        QStringList aside;
        for (int attempt = 0; attempt < 5 && m_id < 0; ++attempt) {
            QFile file(keyFile);
            if (!file.exists() && !file.open(QIODevice::WriteOnly))
                break;
            file.close();
            const key_t kernelKey = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
            if (kernelKey == -1)
                break;
            m_id = ::shmget(kernelKey, size_t(size), 0600 | IPC_CREAT | IPC_EXCL);
            aside.append(keyFile + QStringLiteral(".aside%1").arg(attempt));
            if (m_id < 0 && (!madeHere || !QFile::rename(keyFile, aside.last())))
                break;
        }
        for (const QString& path : aside)
            QFile::remove(path);
    }
    ~OrphanSegment()
    {
        if (exists())
            ::shmctl(m_id, IPC_RMID, nullptr);
    }
    OrphanSegment(const OrphanSegment&) = delete;
    OrphanSegment& operator=(const OrphanSegment&) = delete;

    bool valid() const { return m_id >= 0; }

    // Whether the segment made here is still in the kernel.
    bool exists() const
    {
        shmid_ds status{};
        return m_id >= 0 && ::shmctl(m_id, IPC_STAT, &status) == 0 && status.shm_cpid == ::getpid();
    }

private:
    int m_id = -1;
};

// Whether a segment still answers to `key`. Looking attaches and detaches,
// which destroys an orphan: a test that finds one leaves nothing behind.
inline bool segmentRemains(const QString& key)
{
    QSharedMemory probe(key);
    if (!probe.attach())
        return false;
    probe.detach();
    return true;
}

} // namespace oriv::test
