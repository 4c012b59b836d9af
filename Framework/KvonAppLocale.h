#pragma once

// The application locale: chosen at start-up from the user's override or
// the system store (en-US otherwise), with the Qt translation files of its
// folder installed and its Windows abbreviation and identifier.

#include <QList>
#include <QString>

class QObject;
class QSettings;
class QTranslator;

namespace kvon {

class KvonAppLocale {
public:
    // Replaces the installed translations; `owner` parents the translators.
    void InitI18N(QObject* owner, const QSettings* user, const QSettings* system, const QString& appFolder);

    QString name() const { return m_name; }
    QString winStr() const { return m_winStr; }
    int id() const { return m_id; }

private:
    QList<QTranslator*> m_translators;
    QString m_name = QStringLiteral("en-US");
    QString m_winStr = QStringLiteral("ENU");
    int m_id = 1033;
};

} // namespace kvon
