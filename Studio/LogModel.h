#pragma once

#include <Oriv_Platform/Log.h>

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace kvon {

// The records of the platform logger (information level and above) as a
// table: "#", "Level", "File", "Line", "Message".
//
// The logger calls its handlers on whatever thread logs; the handler only
// queues the record, and the model takes queued records in on its own
// thread, so views and proxies see every change on the thread they live on.
// Nothing is dropped: failures point the user to this log for their details,
// which a later flood must not push out.
class LogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `baseFolder` is where the level icons are looked up (the application's
    // resource data path). `onSevere` runs for every record of level 6 or
    // above, on the thread that logged it; it may be empty.
    LogModel(const QString& baseFolder, std::function<void()> onSevere);
    ~LogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Removes every record, those still on their way included; numbering
    // starts again at 0. On the model's thread.
    virtual void clear();

    // The icon of a level; null for a level without one.
    QIcon levelIcon(Log::Level level) const;

private:
    void enqueue(const Log::Entry& entry);
    void takePending();

    QString m_baseFolder;
    std::function<void()> m_onSevere;
    Log::HandlerId m_handlerId = 0;
    QFont m_font;
    std::array<QIcon, 7> m_levelIcons;

    // Records on their way from the logging threads; guarded by the mutex.
    QMutex m_pendingMutex;
    std::deque<Log::Entry> m_pending;
    bool m_takePosted = false;

    // The model's thread only.
    std::deque<Log::Entry> m_records;
};

} // namespace kvon
