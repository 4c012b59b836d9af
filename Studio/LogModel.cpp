#include <Studio/LogModel.h>
#include <UIPlatform/Qt/LazyIconEngine.h>

#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <iterator>

namespace kvon {

namespace {

enum LogModelColumn { LogColumnNumber, LogColumnLevel, LogColumnFile, LogColumnLine, LogColumnMessage, LogColumnCount };

QString logModelIconFile(Log::Level level)
{
    switch (level) {
    case Log::Trace:
    case Log::Debug: return QStringLiteral("/Visual_Assets/Icons/lights_32.png");
    case Log::TaskStart:
    case Log::Info: return QStringLiteral("/Visual_Assets/Icons/generic_information_16x16.png");
    case Log::Warning: return QStringLiteral("/Visual_Assets/Icons/warning_16.png");
    case Log::Error:
    case Log::Fatal: return QStringLiteral("/Visual_Assets/Icons/activity_error_16x16.png");
    default: return QString();
    }
}

} // namespace

LogModel::LogModel(const QString& baseFolder, std::function<void()> onSevere)
    : m_baseFolder(baseFolder)
    , m_onSevere(std::move(onSevere))
    , m_font(QStringLiteral("Courier New"), -1, -1, false)
{
    m_font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    m_font.setFixedPitch(true);
    for (Log::Level level = Log::Trace; level <= Log::Fatal; ++level)
        m_levelIcons[size_t(level)] = LazyIconEngine::FromFile(m_baseFolder + logModelIconFile(level));

    m_handlerId = Log::RegisterHandler(
        [this](const Log::Entry& entry) {
            enqueue(entry);
            if (entry.level >= Log::Fatal && m_onSevere)
                m_onSevere();
        },
        Log::Info);
}

LogModel::~LogModel()
{
    // Waits for handler calls running on other threads; none starts after it.
    Log::UnregisterCallback(m_handlerId);
}

void LogModel::enqueue(const Log::Entry& entry)
{
    bool post = false;
    {
        QMutexLocker lock(&m_pendingMutex);
        m_pending.push_back(entry);
        post = !m_takePosted;
        m_takePosted = true;
    }
    // Always queued, also from the model's own thread: a record logged while a
    // view or proxy is in the middle of handling this model's notifications
    // must not change the model under it.
    if (post)
        QMetaObject::invokeMethod(this, [this] { takePending(); }, Qt::QueuedConnection);
}

void LogModel::takePending()
{
    std::deque<Log::Entry> batch;
    {
        QMutexLocker lock(&m_pendingMutex);
        batch.swap(m_pending);
        m_takePosted = false;
    }
    if (batch.empty())
        return;

    const size_t incoming = batch.size();
    const int first = int(m_records.size());
    beginInsertRows(QModelIndex(), first, first + int(incoming) - 1);
    std::move(batch.begin(), batch.end(), std::back_inserter(m_records));
    endInsertRows();
}

void LogModel::clear()
{
    {
        QMutexLocker lock(&m_pendingMutex);
        m_pending.clear();
    }
    if (m_records.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_records.size()) - 1);
    m_records.clear();
    endRemoveRows();
}

QIcon LogModel::levelIcon(Log::Level level) const
{
    if (level < Log::Trace || level > Log::Fatal)
        return QIcon();
    return m_levelIcons[size_t(level)];
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int LogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LogColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_records.size())
        return QVariant();
    const Log::Entry& entry = m_records[size_t(index.row())];

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case LogColumnNumber: return QVariant::fromValue<qulonglong>(uint64_t(index.row()));
        case LogColumnLevel: return QString::fromStdWString(Log::LevelString(entry.level));
        case LogColumnFile: return QString::fromStdString(entry.file);
        case LogColumnLine: return entry.line;
        case LogColumnMessage: return QString::fromStdWString(entry.message);
        default: return QVariant();
        }
    case Qt::DecorationRole: {
        if (index.column() != LogColumnLevel)
            return QVariant();
        const QIcon icon = levelIcon(entry.level);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::FontRole:
        return m_font;
    default:
        return QVariant();
    }
}

QVariant LogModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case LogColumnNumber: return tr("#");
    case LogColumnLevel: return tr("Level");
    case LogColumnFile: return tr("File");
    case LogColumnLine: return tr("Line");
    case LogColumnMessage: return tr("Message");
    default: return QVariant();
    }
}

} // namespace kvon
