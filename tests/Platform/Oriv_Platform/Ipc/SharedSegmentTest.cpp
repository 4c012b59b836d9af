#include <Oriv_Platform/Ipc/SharedSegment.h>

#include <common/LogCapture.h>
#include <common/OrphanSegment.h>

#include <QFile>
#include <QSharedMemory>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString freshSegmentKey()
{
    return QStringLiteral("oriv-test-segment-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A crash leaves a segment that answers to the key: of another size, or of
// the same size with the old content. Either is made anew, zeroed by the kernel.
TEST(SharedSegment, ASegmentLeftByACrashUnderTheKeyIsMadeAnew)
{
    for (const int leftSize : {4096, 16, 64}) {
        SCOPED_TRACE(leftSize);
        const QString key = freshSegmentKey();
        oriv::test::OrphanSegment left(key, leftSize);
        ASSERT_TRUE(left.valid());
        QSharedMemory probe(key);
        ASSERT_FALSE(probe.create(64)) << "the orphan answers to the key";
        ASSERT_EQ(probe.error(), QSharedMemory::AlreadyExists);

        oriv::test::LogCapture log(kvon::Log::Info);
        QSharedMemory segment(key);
        ASSERT_TRUE(kvon::SharedSegment::Create(segment, 64));
        EXPECT_EQ(segment.size(), 64);
        EXPECT_FALSE(left.exists());
        const QByteArray zeros(64, '\0');
        EXPECT_EQ(std::memcmp(segment.constData(), zeros.constData(), 64), 0);
        EXPECT_EQ(log.count(kvon::Log::Info, L"left by an ended process was made anew"), 1u);
    }
}

TEST(SharedSegment, ASegmentALiveProcessHoldsIsLeftAlone)
{
    const QString key = freshSegmentKey();
    QSharedMemory holder(key);
    ASSERT_TRUE(kvon::SharedSegment::Create(holder, 4096));
    static_cast<char*>(holder.data())[0] = 'h';

    QSharedMemory segment(key);
    EXPECT_FALSE(kvon::SharedSegment::Create(segment, 64));
    EXPECT_EQ(segment.error(), QSharedMemory::AlreadyExists);
    EXPECT_FALSE(segment.isAttached());
    EXPECT_EQ(holder.size(), 4096);
    EXPECT_EQ(static_cast<const char*>(holder.constData())[0], 'h');
}

// A forked child holds the segment until it ends or execs, and ending
// detaches it without destroying it. Released while the child holds it, the
// segment goes once the child has ended; a holder that outlasts the wait
// keeps it.
TEST(SharedSegment, AReleasedSegmentGoesWithAHolderThatEndsStillAttached)
{
    struct Case {
        int holdMs;
        int waitMs;
        bool remainsWhileHeld;
    } const cases[] = {{300, 20000, false}, {20000, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.holdMs << " ms, waited " << c.waitMs << " ms");
        const QString key = freshSegmentKey();
        QSharedMemory segment(key);
        ASSERT_TRUE(kvon::SharedSegment::Create(segment, 4096));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::usleep(useconds_t(c.holdMs) * 1000);
            ::_exit(0);
        }
        kvon::SharedSegment::Release(segment, c.waitMs);
        EXPECT_FALSE(segment.isAttached());
        EXPECT_EQ(oriv::test::segmentRemains(key), c.remainsWhileHeld);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        oriv::test::segmentRemains(key); // takes what the killed holder left
    }
}

// A process killed while it holds a segment, its temporary folder (where
// Qt keeps the key files) gone with it: no key finds the segment or its
// lock semaphore again. The next process's first Create removes both from
// the notes Create left; a segment a live process holds stays.
TEST(SharedSegment, ObjectsOfAKilledProcessWhoseKeyFilesAreGoneAreRemovedLater)
{
    const QString key = freshSegmentKey();
    int ids[2] = {-1, -1};
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QSharedMemory segment(key);
        int found[2] = {-1, -1};
        if (kvon::SharedSegment::Create(segment, 4096) && segment.lock()) {
            segment.unlock();
            const key_t shmKey = ::ftok(QFile::encodeName(segment.nativeKey()).constData(), 'Q');
            found[0] = ::shmget(shmKey, 0, 0);
        }
        QString semaphoreFile = segment.nativeKey();
        semaphoreFile.replace(QStringLiteral("/qipc_sharedmemory_"), QStringLiteral("/qipc_systemsem_"));
        found[1] = ::semget(::ftok(QFile::encodeName(semaphoreFile).constData(), 'Q'), 1, 0);
        (void)!::write(pipeEnds[1], found, sizeof found);
        ::pause(); // killed here, still attached
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ASSERT_EQ(::read(pipeEnds[0], ids, sizeof ids), ssize_t(sizeof ids));
    ::close(pipeEnds[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_GE(ids[0], 0);
    ASSERT_GE(ids[1], 0);
    struct shmid_ds segmentState {};
    ASSERT_EQ(::shmctl(ids[0], IPC_STAT, &segmentState), 0) << "left in the kernel";
    EXPECT_EQ(segmentState.shm_nattch, 0u);

    // The call the first Create of a process makes (so Create itself when
    // this test runs first); one held by this live process is no left-over.
    oriv::test::LogCapture log(kvon::Log::Info);
    // Made before the key files go: a key file made later may take the
    // inode of one gone and so answer to its segment.
    QSharedMemory held(freshSegmentKey());
    ASSERT_TRUE(kvon::SharedSegment::Create(held, 64));
    // Its key files go as a private temporary folder goes.
    QString semaphoreFile = QSharedMemory(key).nativeKey();
    EXPECT_TRUE(QFile::remove(QSharedMemory(key).nativeKey()));
    semaphoreFile.replace(QStringLiteral("/qipc_sharedmemory_"), QStringLiteral("/qipc_systemsem_"));
    EXPECT_TRUE(QFile::remove(semaphoreFile));

    kvon::SharedSegment::RemoveLeftOvers();
    EXPECT_NE(::shmctl(ids[0], IPC_STAT, &segmentState), 0);
    struct semid_ds semaphoreState {};
    EXPECT_NE(::semctl(ids[1], 0, IPC_STAT, &semaphoreState), 0);
    EXPECT_EQ(log.count(kvon::Log::Info, L"objects left by ended processes were removed"), 1u);
    EXPECT_TRUE(held.isAttached());
    EXPECT_EQ(kvon::SharedSegment::RemoveLeftOvers(), 0);
    kvon::SharedSegment::Release(held, 0);
}

} // namespace
