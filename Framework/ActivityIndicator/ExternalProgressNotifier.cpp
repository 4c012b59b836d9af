#include "ExternalProgressNotifier.h"

#include <Framework/ActivityIndicator/ProgressExchangeRing.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Ipc/SharedSegment.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace kvon {

namespace {

QString indicatorBase64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The program's folder (applicationDirPath, also before the application
// object exists), so the program's path is always absolute.
QString indicatorApplicationFolder()
{
    return QString::fromStdWString(File::ApplicationFolder());
}

} // namespace

ExternalProgressNotifier::ExternalProgressNotifier(KvonApplication* app)
{
    KvonMainWindow* mainWindow = app ? app->MainWindow() : nullptr;
    if (!mainWindow)
        return;

    // Qt creates the segment and its lock readable and writable by this user
    // only; the GUID makes the key new for every open. The kernel's key is
    // only 16 bits of a key file's inode, so another process's live segment
    // may still answer to it: then the next GUID.
    QString keySuffix;
    for (int attempt = 0; attempt < 3 && !m_segment.isAttached(); ++attempt) {
        keySuffix = QString::fromStdWString(StringUtils::CreateGuid());
        m_segment.setKey(ProgressExchangeRing::Key(keySuffix));
        SharedSegment::Create(m_segment, ProgressExchangeRing::SegmentSize);
    }
    if (!m_segment.isAttached()) {
        KVON_LOG(Log::Warning, "the activity indicator's progress ring could not be created: "
                                   << m_segment.errorString());
        return;
    }
    if (!m_segment.lock()) {
        m_segment.detach();
        return;
    }
    void* data = m_segment.data();
    if (data)
        ProgressExchangeRing::Initialize(data);
    m_segment.unlock();
    if (!data) {
        m_segment.detach();
        return;
    }

    // Argument 1 tells the program whom to watch. The main window's native
    // handle means nothing to another process here, so it is the process id
    // of the application: the program ends when that process is gone.
    const QStringList arguments = {
        QString::number(QCoreApplication::applicationPid()),
        keySuffix,
        indicatorBase64(mainWindow->windowTitle()),
        indicatorBase64(QCoreApplication::translate("QObject", "Opening Model")),
        indicatorBase64(QCoreApplication::translate(
            "QObject", "If the model needs an upgrade the process may take longer than expected.\n"
                       "Please do not quit Terrovan. Your model will open when upgrade is complete.")),
    };
    // The program ends on its own (magic cleared or application gone); the
    // open never waits for its start. Its id lets the end wait for its window.
    // No program, no fork: a child forked from this many-threaded process
    // runs the libraries' fork handlers before its exec fails, and can
    // hang there on a lock another thread held.
    const QString program = ProgramPath();
    if (!QFileInfo(program).isExecutable()) {
        KVON_LOG(Log::Warning, "the activity indicator program is missing: " << program);
        return;
    }
    qint64 pid = 0;
    if (QProcess::startDetached(program, arguments, indicatorApplicationFolder(), &pid))
        m_program = pid;
    else
        m_startFailed = true;
}

ExternalProgressNotifier::~ExternalProgressNotifier()
{
    if (!m_segment.isAttached())
        return;
    if (m_segment.lock()) {
        if (void* data = m_segment.data())
            ProgressExchangeRing::WriteMagic(data, 0);
        m_segment.unlock();
    }
    // The program goes first, so this side detaches last and the segment
    // goes with it, also when the program ended without detaching. A start
    // that failed leaves a forked child holding it for a moment.
    waitForProgramEnd();
    SharedSegment::Release(m_segment, m_startFailed ? 2000 : 0);
}

void ExternalProgressNotifier::waitForProgramEnd() const
{
    // What the open shows next (a message, the model) must not lie under the
    // progress window: it goes first. The program looks at the ring every
    // 50 ms; a program that hangs is not waited for long.
    if (m_program <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (ProgressExchangeRing::ProcessAlive(m_program) && clock.elapsed() < 3000)
        QThread::msleep(10);
}

QString ExternalProgressNotifier::ProgramPath()
{
    return QDir(indicatorApplicationFolder()).filePath(QStringLiteral("TerrovanActivityIndicator"));
}

void ExternalProgressNotifier::setStage(const std::wstring& text)
{
    const QByteArray source = QString::fromStdWString(text).toUtf8();
    write(ProgressExchangeRing::Description,
          QCoreApplication::translate("kvon::Progress", source.constData()), 0);
}

void ExternalProgressNotifier::setDetail(const std::wstring& text)
{
    write(ProgressExchangeRing::SubDescription, QString::fromStdWString(text), 0);
}

void ExternalProgressNotifier::setStepCount(std::uint64_t count)
{
    write(ProgressExchangeRing::Total, QString(), count);
}

void ExternalProgressNotifier::stepDone()
{
    write(ProgressExchangeRing::Step, QString(), 0);
}

void ExternalProgressNotifier::write(qint32 command, const QString& text, quint64 value)
{
    // Without a ring, or with the lock refused, the record is dropped; so is
    // a record that finds the ring full.
    if (!m_segment.isAttached() || !m_segment.lock())
        return;
    if (void* data = m_segment.data())
        ProgressExchangeRing::Push(data, command, text, value);
    m_segment.unlock();
}

} // namespace kvon
