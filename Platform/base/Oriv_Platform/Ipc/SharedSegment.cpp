#include "SharedSegment.h"

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSharedMemory>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <mutex>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvon {

namespace {

// The folder of notes, private to this user; empty when it cannot be had
// safely (not ours, not a folder, reached through a link, open to others).
QString sharedSegmentNotes()
{
    const QByteArray path = "/tmp/.terrovan-ipc-" + QByteArray::number(qulonglong(::getuid()));
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return QString();
    return QFile::decodeName(path);
}

bool sharedSegmentProcessAlive(qint64 pid)
{
    return pid > 0 && pid <= qint64(INT32_MAX) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The lock semaphore Qt keys by the same key: its key file is named as the
// segment's with another prefix.
int sharedSegmentSemaphore(const QSharedMemory& segment, key_t& semaphoreKey)
{
    QString file = segment.nativeKey();
    const int at = file.lastIndexOf(QLatin1String("/qipc_sharedmemory_"));
    if (segment.key().isEmpty() || at < 0)
        return -1;
    file.replace(at, int(sizeof("/qipc_sharedmemory_")) - 1, QLatin1String("/qipc_systemsem_"));
    semaphoreKey = ::ftok(QFile::encodeName(file).constData(), 'Q');
    return semaphoreKey == -1 ? -1 : ::semget(semaphoreKey, 1, 0);
}

void sharedSegmentNote(const QSharedMemory& segment)
{
    const QString notes = sharedSegmentNotes();
    const key_t key = ::ftok(QFile::encodeName(segment.nativeKey()).constData(), 'Q');
    const int id = key == -1 ? -1 : ::shmget(key, 0, 0);
    if (notes.isEmpty() || id < 0)
        return;
    key_t semaphoreKey = -1;
    const int semaphore = sharedSegmentSemaphore(segment, semaphoreKey);
    QFile note(notes + QStringLiteral("/shm-%1").arg(id));
    if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
        note.write(QByteArray::number(qlonglong(key)) + ' ' + QByteArray::number(QCoreApplication::applicationPid())
                   + ' ' + QByteArray::number(semaphore) + ' ' + QByteArray::number(qlonglong(semaphoreKey)) + '\n');
}

void sharedSegmentForget(const QString& nativeKey)
{
    const key_t key = ::ftok(QFile::encodeName(nativeKey).constData(), 'Q');
    const int id = key == -1 ? -1 : ::shmget(key, 0, 0);
    const QString notes = id < 0 ? QString() : sharedSegmentNotes();
    if (!notes.isEmpty())
        QFile::remove(notes + QStringLiteral("/shm-%1").arg(id));
}

} // namespace

int SharedSegment::RemoveLeftOvers()
{
    const QString notes = sharedSegmentNotes();
    if (notes.isEmpty())
        return 0;
    struct Note {
        QString file;
        int segment;
        key_t key;
        qint64 pid;
        int semaphore;
        key_t semaphoreKey;
    };
    std::vector<Note> all;
    for (const QString& name : QDir(notes).entryList({QStringLiteral("shm-*")}, QDir::Files)) {
        QFile file(notes + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = file.read(200).trimmed().split(' ');
        bool ok = false;
        const int segment = name.mid(4).toInt(&ok);
        if (!ok || fields.size() != 4) {
            file.remove(); // not a note of ours
            continue;
        }
        const Note note{file.fileName(),          segment,           key_t(fields[0].toLongLong()),
                        fields[1].toLongLong(), fields[2].toInt(), key_t(fields[3].toLongLong())};
        all.push_back(note);
    }
    int removed = 0;
    for (const Note& note : all) {
        if (sharedSegmentProcessAlive(note.pid))
            continue;
        struct shmid_ds segment {};
        const bool there = ::shmctl(note.segment, IPC_STAT, &segment) == 0;
        const bool same = there && segment.shm_perm.__key == note.key && segment.shm_perm.uid == ::getuid();
        if (same && segment.shm_nattch > 0)
            continue; // still held: its holder's end takes it
        if (same && ::shmctl(note.segment, IPC_RMID, nullptr) == 0)
            ++removed;
        // A semaphore that a live process's note names is in use.
        bool semaphoreHeld = note.semaphore < 0;
        for (const Note& other : all)
            semaphoreHeld = semaphoreHeld
                            || (other.semaphore == note.semaphore && sharedSegmentProcessAlive(other.pid));
        struct semid_ds semaphore {};
        if (!semaphoreHeld && ::semctl(note.semaphore, 0, IPC_STAT, &semaphore) == 0
            && semaphore.sem_perm.__key == note.semaphoreKey && semaphore.sem_perm.uid == ::getuid()
            && ::semctl(note.semaphore, 0, IPC_RMID) == 0)
            ++removed;
        QFile::remove(note.file);
    }
    if (removed > 0)
        KVON_LOG(Log::Info, "shared memory: " << removed << " objects left by ended processes were removed");
    return removed;
}

bool SharedSegment::Create(QSharedMemory& segment, int size)
{
    // Each round may destroy one orphan; the key file made anew after it may
    // answer to another. A segment held by a live process fails every round.
    constexpr int rounds = 4;
    static std::once_flag leftOvers;
    std::call_once(leftOvers, [] { RemoveLeftOvers(); });
    int found = -1;
    for (int round = 0; round < rounds; ++round) {
        if (segment.create(size)) {
            sharedSegmentNote(segment);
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
    sharedSegmentForget(nativeKey);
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
