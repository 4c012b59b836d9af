#pragma once

// The application's recently-used lists (most recent first), kept in memory
// and written through to the user settings store on every change. The
// application's public MRU operations delegate here.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

namespace kvon {

class KvonAppMruLists {
public:
    // The user store the lists are read from and written to; null keeps
    // them in memory only.
    void setSettings(QSettings* settings) { m_settings = settings; }

    void loadMRULists();
    void FlushMRULists();
    const QList<QVariant>& GetMRUList(const QString& name);
    QVariant GetMRUItem(const QString& name) const;
    QString GetMRUItemAsString(const QString& name) const;
    QStringList GetMRUStringList(const QString& name);
    void UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove);
    void UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount, bool remove);
    void RemoveMRUList(const QString& name);
    QString getFirstExistingMRUModel() const;

private:
    bool ValidateCityURI(QString& path) const;
    template <typename T>
    void updateMRUListImpl(const QString& name, const T& value, unsigned int maxCount, bool remove);

    QSettings* m_settings = nullptr;
    QMap<QString, QList<QVariant>> m_lists;
};

} // namespace kvon
