/*
 * Runs the log table model against the real logging macro. Records logged on the test thread or on
 * a worker are queued first and become rows once the main thread runs events, so the tests log,
 * wait for a row count and then read cells. Column 0 holds the record number, 1 the level, 2 the
 * source file, 3 the line and 4 the message. The callback for severe records takes a shorter path:
 * it runs on the logging thread before the row exists.
 */
#include <Studio/LogModel.h>

#include "../common/TestSupport.h"

#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

class LogModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        makeModel([this] { ++severeCalls; });
    }

    void makeModel(std::function<void()> callback)
    {
        // The checker watches the model, so it has to go before the model is replaced. The new
        // model starts without rows, and row counts after this call start from zero again.
        tester.reset();
        model = std::make_unique<kvon::LogModel>(QStringLiteral("/res"), std::move(callback));
        // Aborts on any inconsistent notification (row counts, indexes, signals).
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        tester.reset();
        model.reset();
    }

    QString text(int row, int column) const { return model->index(row, column).data().toString(); }
    qulonglong number(int row) const { return model->index(row, 0).data().toULongLong(); }
    // Waits for exactly this many rows, not for at least as many. Assert the result before reading
    // cells, because the rows may not be there otherwise.
    bool waitForRows(int rows)
    {
        return oriv::test::waitFor([&] { return model->rowCount() == rows; });
    }

    // Atomic because the callback runs on whichever thread logs, which is a worker in the
    // severe-record test.
    std::atomic<int> severeCalls{0};
    std::unique_ptr<kvon::LogModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(LogModelTest, RecordsFromAnyThreadArriveOnTheMainThreadInOrder)
{
    QThread* insertedOn = nullptr;
    // Connected without a receiver object, so the lambda runs directly on the thread that inserts
    // the rows and records that thread.
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, [&] { insertedOn = QThread::currentThread(); });

    KVON_LOG(kvon::Log::Info, "first " << 1);
    // Queued even on the model's own thread: nothing changes until events run.
    EXPECT_EQ(model->rowCount(), 0);
    std::thread worker([] {
        KVON_LOG(kvon::Log::Warning, "second");
        KVON_LOG(kvon::Log::Error, "third");
    });
    // Joining before the next record fixes the order: both worker records are queued ahead of
    // "fourth".
    worker.join();
    // This is the line of the log call directly below; the two must stay adjacent or the line
    // check fails.
    const int line = __LINE__ + 1;
    KVON_LOG(kvon::Log::Info, "fourth");
    KVON_LOG(kvon::Log::Debug, "below the handler's level");

    // Five records were logged, but the Debug one makes no row, so four are expected.
    ASSERT_TRUE(waitForRows(4));
    EXPECT_EQ(insertedOn, QThread::currentThread());
    const QStringList messages = {text(0, 4), text(1, 4), text(2, 4), text(3, 4)};
    EXPECT_EQ(messages, QStringList({"first 1", "second", "third", "fourth"}));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(number(row), qulonglong(row));

    EXPECT_EQ(text(3, 1), QString::fromStdWString(kvon::Log::LevelString(kvon::Log::Info)));
    EXPECT_EQ(text(1, 1), QString::fromStdWString(kvon::Log::LevelString(kvon::Log::Warning)));
    EXPECT_TRUE(text(3, 2).endsWith(QLatin1String("LogModelTest.cpp")));
    EXPECT_EQ(model->index(3, 3).data().toInt(), line);
    EXPECT_EQ(model->index(3, 4).data(Qt::FontRole).value<QFont>().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(model->index(3, 1).data(Qt::DecorationRole).canConvert<QIcon>());
    // The icon belongs to the level column; the message column has none.
    EXPECT_FALSE(model->index(3, 4).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Message"));
    // Info, Warning and Error records leave the counter alone; an Error is not severe enough to
    // run the callback.
    EXPECT_EQ(severeCalls, 0);
}

TEST_F(LogModelTest, SevereRecordsRunTheCallbackOnceEach)
{
    std::thread worker([] { KVON_LOG(kvon::Log::Fatal, "graphics failed"); });
    worker.join();
    EXPECT_EQ(severeCalls, 1); // on the logging thread, before the record is shown
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(text(0, 4), QStringLiteral("graphics failed"));

    // An empty callback must be tolerated: the Fatal record still becomes a row, and the counter
    // stays at 1 from the first model.
    makeModel({});
    KVON_LOG(kvon::Log::Fatal, "without a callback");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(severeCalls, 1);
}

TEST_F(LogModelTest, KeepsEveryRecordOfTheRunFloodsIncluded)
{
    // The spy is in place before the first record, so trimming at any point of the run would be
    // counted.
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    // More than the 10000 rows the table once kept, in two batches.
    const int firstBatch = 9900;
    for (int i = 0; i < firstBatch; ++i)
        KVON_LOG(kvon::Log::Info, "line " << i);
    // Waiting here puts 9900 rows in the table first, so the next 350 records cross 10000 on a
    // model that is already filled.
    ASSERT_TRUE(waitForRows(firstBatch));
    for (int i = firstBatch; i < 10250; ++i)
        KVON_LOG(kvon::Log::Info, "line " << i);
    ASSERT_TRUE(waitForRows(10250));

    // A flood from a worker while the main thread is busy.
    std::thread worker([] {
        for (int i = 0; i < 10030; ++i)
            KVON_LOG(kvon::Log::Info, "flood " << i);
    });
    // The join blocks the main thread, so no events run and all 10030 records pile up before the
    // wait below starts to deliver them.
    worker.join();
    ASSERT_TRUE(waitForRows(10250 + 10030));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(text(0, 4), QStringLiteral("line 0")) << "the first record of the run stays";
    EXPECT_EQ(number(0), 0u);
    EXPECT_EQ(text(10250, 4), QStringLiteral("flood 0"));
    // Numbers keep matching rows after both batches and the flood: the last of 20280 rows carries
    // number 20279.
    EXPECT_EQ(number(10250 + 10029), qulonglong(10250 + 10029));
}

TEST_F(LogModelTest, ClearRemovesEverythingLoggedBeforeIt)
{
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    // Clearing an empty model must not announce a removal.
    model->clear();
    EXPECT_EQ(removed.count(), 0);

    KVON_LOG(kvon::Log::Info, "shown");
    ASSERT_TRUE(waitForRows(1));
    // No events run between this record and the clear, so it is queued but not yet a row when the
    // model is emptied.
    KVON_LOG(kvon::Log::Info, "still on its way");
    model->clear();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model->rowCount(), 0);

    KVON_LOG(kvon::Log::Warning, "after the clear");
    ASSERT_TRUE(waitForRows(1));
    // One more round of events gives the record logged before the clear a last chance to appear;
    // the count staying at 1 shows it was dropped.
    QApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(text(0, 4), QStringLiteral("after the clear"));
    // Numbering starts at 0 again after a clear, and the dropped record uses up no number.
    EXPECT_EQ(number(0), 0u);
}

TEST_F(LogModelTest, DestroyedWhileAnotherThreadLogs)
{
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop)
            KVON_LOG(kvon::Log::Info, "busy");
    });
    // Rows have to be arriving before the model is destroyed, so that destruction really overlaps
    // with logging.
    ASSERT_TRUE(oriv::test::waitFor([&] { return model->rowCount() > 0; }));
    tester.reset();
    model.reset();
    QApplication::processEvents(); // a posted hand-over must not reach the dead model
    // The worker is stopped only now, so it kept logging while the model was destroyed and while
    // the posted events ran.
    stop = true;
    worker.join();
}

TEST_F(LogModelTest, TheLevelIconsComeFromTheApplicationFolder)
{
    tester.reset();
    model = std::make_unique<kvon::LogModel>(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Resources"),
                                             [] {});
    KVON_LOG(kvon::Log::Info, "information");
    KVON_LOG(kvon::Log::Warning, "warning");
    KVON_LOG(kvon::Log::Error, "error");
    ASSERT_TRUE(oriv::test::waitFor([&] { return model->rowCount() == 3; }));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QIcon icon = model->index(row, 1).data(Qt::DecorationRole).value<QIcon>();
        // A QIcon can exist for a file that failed to load; only a pixmap that is not null shows
        // that the image was found.
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
}

} // namespace
