// The writer side of the progress exchange ring. The test process is the
// ring's reader here: it attaches to the notifier's segment and reads the
// bytes. (No indicator program lies beside the test programs, so the start
// that the notifier makes fails unnoticed, as it may in the field.)

#include "../KvonMainWindow/MainWindowTestApp.h"

#include <Framework/ActivityIndicator/ExternalProgressNotifier.h>
#include <Framework/ActivityIndicator/ProgressExchangeRing.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <common/OrphanSegment.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSharedMemory>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

namespace notifierRing = kvon::ProgressExchangeRing;

// Attached to a notifier's segment; every read holds the segment's lock.
class NotifierRingObserver {
public:
    explicit NotifierRingObserver(const QString& key)
        : m_segment(key)
    {
        m_segment.attach(QSharedMemory::ReadWrite);
    }
    bool attached() const { return m_segment.isAttached(); }
    int size() const { return m_segment.size(); }

    // A copy of the whole segment, taken under the lock.
    QByteArray snapshot()
    {
        if (!m_segment.lock())
            return QByteArray();
        QByteArray bytes(static_cast<const char*>(m_segment.constData()), m_segment.size());
        m_segment.unlock();
        return bytes;
    }

    // Acts as the reader would: moves the read index.
    void setReadIndex(quint64 index)
    {
        ASSERT_TRUE(m_segment.lock());
        notifierRing::WriteU64(m_segment.data(), notifierRing::ReadIndexOffset, index);
        m_segment.unlock();
    }

private:
    QSharedMemory m_segment;
};

struct NotifierSlotView {
    qint32 command;
    quint32 padding;
    quint64 value;
    QString text;
};

NotifierSlotView notifierSlotAt(const QByteArray& bytes, int index)
{
    const uchar* slot = reinterpret_cast<const uchar*>(bytes.constData()) + notifierRing::SlotOffset(index);
    NotifierSlotView view;
    view.command = qFromLittleEndian<qint32>(slot + notifierRing::CommandOffset);
    view.padding = qFromLittleEndian<quint32>(slot + 4);
    view.value = qFromLittleEndian<quint64>(slot + notifierRing::ValueOffset);
    const uchar* text = slot + notifierRing::TextOffset;
    for (int i = 0; i < notifierRing::TextUnits && qFromLittleEndian<quint16>(text + 2 * i); ++i)
        view.text.append(QChar(qFromLittleEndian<quint16>(text + 2 * i)));
    return view;
}

// Translates the stage texts of the context "kvon::Progress" only.
class StageTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "kvon::Progress") == 0 && qstrcmp(sourceText, "Upgrading model") == 0)
            return QStringLiteral("Modell wird aktualisiert");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

class ExternalProgressNotifierTest : public oriv::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->setWindowTitle(QStringLiteral("Terrovan - Harbour Bridge"));
    }
};

TEST_F(ExternalProgressNotifierTest, CreatesLiveRingWritesRecordsAndClearsMagicOnDestruction)
{
    StageTranslator translator;
    QCoreApplication::installTranslator(&translator);
    auto notifier = std::make_unique<kvon::ExternalProgressNotifier>(app.get());
    ASSERT_TRUE(notifier->hasRing());

    const QString key = notifier->key();
    ASSERT_TRUE(key.startsWith(QStringLiteral("UlvarNotifierExchange_")));
    std::wstring guid;
    ASSERT_TRUE(kvon::StringUtils::FindGuid(key.mid(22).toStdWString(), guid));
    EXPECT_EQ(key.mid(22).toStdWString(), guid) << "the suffix is exactly one GUID";

    NotifierRingObserver observer(key);
    ASSERT_TRUE(observer.attached());
    EXPECT_EQ(observer.size(), 253976);
    QByteArray bytes = observer.snapshot();
    EXPECT_EQ(notifierRing::ReadMagic(bytes.constData()), 0x87654321u);
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 0u);
    EXPECT_EQ(notifierRing::ReadIndex(bytes.constData()), 0u);

    notifier->setStage(L"Upgrading model");
    notifier->setDetail(L"Upgrading model");
    notifier->setStepCount(7);
    notifier->stepDone();
    QCoreApplication::removeTranslator(&translator);

    bytes = observer.snapshot();
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 4u);
    const NotifierSlotView stage = notifierSlotAt(bytes, 0);
    EXPECT_EQ(stage.command, 0);
    EXPECT_EQ(stage.value, 0u);
    EXPECT_EQ(stage.text, QStringLiteral("Modell wird aktualisiert")) << "a stage is translated";
    const NotifierSlotView detail = notifierSlotAt(bytes, 1);
    EXPECT_EQ(detail.command, 1);
    EXPECT_EQ(detail.text, QStringLiteral("Upgrading model")) << "a detail is written as it is";
    const NotifierSlotView total = notifierSlotAt(bytes, 2);
    EXPECT_EQ(total.command, 2);
    EXPECT_EQ(total.value, 7u);
    EXPECT_TRUE(total.text.isEmpty());
    const NotifierSlotView step = notifierSlotAt(bytes, 3);
    EXPECT_EQ(step.command, 3);
    EXPECT_EQ(step.value, 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(notifierSlotAt(bytes, i).padding, 0u) << "slot " << i;

    notifier.reset();
    bytes = observer.snapshot();
    ASSERT_EQ(bytes.size(), 253976) << "the observer keeps the segment alive";
    EXPECT_EQ(notifierRing::ReadMagic(bytes.constData()), 0u);
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 4u) << "closing writes no record";
}

TEST_F(ExternalProgressNotifierTest, CutsTextsToTheirField)
{
    kvon::ExternalProgressNotifier notifier(app.get());
    NotifierRingObserver observer(notifier.key());
    ASSERT_TRUE(observer.attached());

    const std::wstring exact(239, L'a');
    notifier.setDetail(std::wstring(300, L'x'));
    notifier.setDetail(exact);
    notifier.setDetail(std::wstring());
    // A shorter text after a longer one: the units after its NUL stay.
    notifier.setDetail(L"b");

    const QByteArray bytes = observer.snapshot();
    EXPECT_EQ(notifierSlotAt(bytes, 0).text, QString(239, QLatin1Char('x')));
    EXPECT_EQ(notifierSlotAt(bytes, 1).text, QString::fromStdWString(exact));
    EXPECT_EQ(notifierSlotAt(bytes, 2).text, QString());
    EXPECT_EQ(notifierSlotAt(bytes, 3).text, QStringLiteral("b"));
}

TEST_F(ExternalProgressNotifierTest, StepCountsPassTheirFull64Bits)
{
    kvon::ExternalProgressNotifier notifier(app.get());
    NotifierRingObserver observer(notifier.key());
    ASSERT_TRUE(observer.attached());
    const quint64 counts[] = {0u, 2147483648u, 5000000000u};
    for (quint64 count : counts)
        notifier.setStepCount(count);
    const QByteArray bytes = observer.snapshot();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(notifierSlotAt(bytes, i).command, 2);
        EXPECT_EQ(notifierSlotAt(bytes, i).value, counts[i]);
    }
}

TEST_F(ExternalProgressNotifierTest, DropsRecordsWhileFullAndWrapsTheWriteIndex)
{
    kvon::ExternalProgressNotifier notifier(app.get());
    NotifierRingObserver observer(notifier.key());
    ASSERT_TRUE(observer.attached());

    for (int i = 0; i < 511; ++i)
        notifier.setStepCount(i);
    QByteArray bytes = observer.snapshot();
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 511u);

    notifier.setStepCount(9999);
    bytes = observer.snapshot();
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 511u) << "the 512th record is dropped";
    EXPECT_EQ(notifierSlotAt(bytes, 511).value, 0u);

    // The reader takes three; three more fit, the write index wraps to 0 and on.
    observer.setReadIndex(3);
    notifier.setStepCount(1001);
    notifier.setStepCount(1002);
    notifier.setStepCount(1003);
    notifier.setStepCount(1004);
    bytes = observer.snapshot();
    EXPECT_EQ(notifierRing::WriteIndex(bytes.constData()), 2u);
    EXPECT_EQ(notifierSlotAt(bytes, 511).value, 1001u);
    EXPECT_EQ(notifierSlotAt(bytes, 0).value, 1002u);
    EXPECT_EQ(notifierSlotAt(bytes, 1).value, 1003u);
    EXPECT_EQ(notifierSlotAt(bytes, 2).value, 2u) << "full again: the fourth record is dropped";
}

// Every start fails here, and the child that tried it holds the ring for a
// moment after the failure is known: it ends without destroying the ring.
TEST_F(ExternalProgressNotifierTest, LeavesNoSegmentBehindWhenTheProgramCannotStart)
{
    ASSERT_FALSE(QFile::exists(kvon::ExternalProgressNotifier::ProgramPath()));
    for (int open = 0; open < 6; ++open) {
        QString key;
        {
            kvon::ExternalProgressNotifier notifier(app.get());
            ASSERT_TRUE(notifier.hasRing());
            key = notifier.key();
        }
        EXPECT_FALSE(oriv::test::segmentRemains(key)) << "open " << open;
    }
}

TEST_F(ExternalProgressNotifierTest, WithoutMainWindowCreatesNothing)
{
    delete window.data();
    ASSERT_EQ(app->MainWindow(), nullptr);

    for (kvon::KvonApplication* application : {static_cast<kvon::KvonApplication*>(app.get()),
                                               static_cast<kvon::KvonApplication*>(nullptr)}) {
        kvon::ExternalProgressNotifier notifier(application);
        EXPECT_FALSE(notifier.hasRing());
        EXPECT_TRUE(notifier.key().isEmpty());
        // Every operation is dropped quietly.
        notifier.setStage(L"stage");
        notifier.setDetail(L"detail");
        notifier.setStepCount(3);
        notifier.stepDone();
    }
}

} // namespace
