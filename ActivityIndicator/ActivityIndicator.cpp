#include "ActivityIndicator.h"

#include "IndicatorPlacement.h"

#include <Framework/ProgressDialogEx.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/Progress.h>

#include <QByteArray>
#include <QTimer>
#include <QWindow>

namespace kvon {

namespace {

QString indicatorDecodedArgument(int argc, const char* const* argv, int index)
{
    if (index >= argc || !argv[index])
        return QString();
    // fromBase64 skips characters outside the alphabet.
    return QString::fromUtf8(QByteArray::fromBase64(QByteArray(argv[index])));
}

} // namespace

ActivityIndicator::Arguments ActivityIndicator::ParseArguments(int argc, const char* const* argv)
{
    Arguments arguments;
    int64_t parent = -1;
    if (argc > 1 && StringUtils::String2IntC(argv[1], parent))
        arguments.parentProcess = parent;
    if (argc > 2 && argv[2])
        arguments.keySuffix = QString::fromUtf8(argv[2]);
    arguments.title = indicatorDecodedArgument(argc, argv, 3);
    arguments.caption = indicatorDecodedArgument(argc, argv, 4);
    arguments.description = indicatorDecodedArgument(argc, argv, 5);
    return arguments;
}

bool ActivityIndicator::IsProcessAlive(qint64 pid)
{
    return ProgressExchangeRing::ProcessAlive(pid);
}

ActivityIndicator::ActivityIndicator(const Arguments& arguments, QObject* parent)
    : QObject(parent)
    , m_arguments(arguments)
{
}

ActivityIndicator::~ActivityIndicator()
{
    // Reverse order of creation: timer, progress, window, ring.
    m_timer.reset();
    m_progress.reset();
    m_dialog.reset();
    m_mainWindowHandle.reset();
    m_ring.detach();
}

bool ActivityIndicator::start()
{
    if (!m_ring.attach(m_arguments.keySuffix))
        return false;

    m_dialog = std::make_unique<ProgressDialogEx>(m_arguments.caption, nullptr, false);
    m_dialog->setProgressDesc(m_arguments.description);
    m_dialog->setWindowFlags(m_dialog->windowFlags() | Qt::Tool);
    if (!m_arguments.title.isEmpty())
        m_dialog->setWindowTitle(m_arguments.title);

    // A root entry of the registry, which the window lists while it is unfinished.
    m_progress = std::make_unique<Progress>(std::wstring(), 0, false, false);

    // Centred on the main window and its transient, so the window manager
    // keeps it above; on X11 only (elsewhere the window system places it).
    QRect mainGeometry;
    uint32_t mainWindow = 0;
    if (IndicatorPlacement::FindMainWindow(m_arguments.parentProcess, m_arguments.title, mainWindow, mainGeometry)) {
        m_mainWindow = mainWindow;
        m_dialog->move(IndicatorPlacement::CentredTopLeft(mainGeometry, m_dialog->size()));
        m_dialog->winId();
        m_mainWindowHandle.reset(QWindow::fromWinId(WId(mainWindow)));
        if (m_dialog->windowHandle() && m_mainWindowHandle)
            m_dialog->windowHandle()->setTransientParent(m_mainWindowHandle.get());
    }

    m_description.clear();

    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(50);
    connect(m_timer.get(), &QTimer::timeout, this, &ActivityIndicator::tick);
    m_timer->start();
    return true;
}

bool ActivityIndicator::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void ActivityIndicator::tick()
{
    if (!isRunning())
        return;
    // Once shown, every step: above the main window or the topmost window of
    // the application, which may have been raised over it meanwhile.
    if (m_mainWindow && m_dialog && m_dialog->isVisible())
        IndicatorPlacement::KeepAbove(uint32_t(m_dialog->winId()), m_mainWindow, m_arguments.title);
    ProgressExchangeRing::Record record;
    // At most one full ring per step: a writer that keeps pace must not hold
    // the step forever, and the application is checked below every time.
    for (int taken = 0; taken < ProgressExchangeRing::SlotCount; ++taken) {
        const ProgressExchangeReader::Result result = m_ring.take(record);
        // A damaged header will not heal: the window would only go stale.
        if (result == ProgressExchangeReader::Result::Quit || result == ProgressExchangeReader::Result::Damaged) {
            requestQuit();
            return;
        }
        if (result != ProgressExchangeReader::Result::Record)
            break;
        if (!apply(record)) {
            requestQuit();
            return;
        }
    }
    if (!IsProcessAlive(m_arguments.parentProcess))
        requestQuit();
}

bool ActivityIndicator::apply(const ProgressExchangeRing::Record& record)
{
    switch (record.command) {
    case ProgressExchangeRing::Description:
        m_description = record.text;
        m_progress->updateDescription(m_description.toStdWString());
        break;
    case ProgressExchangeRing::SubDescription: {
        QString text;
        if (record.text.isEmpty())
            text = m_description;
        else if (m_description.isEmpty())
            text = record.text;
        else
            text = QStringLiteral("%1 (%2)").arg(m_description, record.text);
        m_progress->updateDescription(text.toStdWString());
        break;
    }
    case ProgressExchangeRing::Total:
        m_progress->updateTotalValue(record.value);
        m_progress->updateValue(0);
        break;
    case ProgressExchangeRing::Step:
        m_progress->incValue(1);
        if (m_progress->isFinished()) {
            // Back to a waiting state until the next phase announces its total.
            m_progress->updateTotalValue(0);
            m_progress->updateValue(0);
            m_progress->updateDescription(m_description.toStdWString());
        }
        break;
    case ProgressExchangeRing::Quit:
        return false;
    default:
        break;
    }
    return true;
}

void ActivityIndicator::requestQuit()
{
    if (!isRunning())
        return;
    m_timer->stop();
    Q_EMIT quitRequested();
}

} // namespace kvon
