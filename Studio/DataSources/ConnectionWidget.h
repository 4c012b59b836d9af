#pragma once

// The base of the pages of the Connect to Data Source dialog: whether a page
// can connect, connecting it, what the connected source is called; and two
// memories: recent services, user names and values per page, kept in the
// user settings ("DataImportMru/<page>"), and passwords the user asked to
// remember, kept in memory for the running process only.

#include <Oriv_FeatureStore/ServerConnection.h>

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSettings;

namespace kvon {

namespace api {
class CoreModel;
class FdoServerDataProvider;
class DataImportConfig;
class ServerWorker;
} // namespace api

class ConnectionWidget : public QWidget {
    Q_OBJECT

public:
    using Sink = std::function<bool(const std::shared_ptr<api::DataImportConfig>&)>;

    struct ServiceMruData {
        explicit ServiceMruData(const QString& service)
            : serviceName(service)
        {
        }
        explicit ServiceMruData(QSettings& settings); // at the current array entry
        void save(QSettings& settings) const;
        QString serviceName;
        QStringList userNames; // most recent first
    };

    struct GroupMruData {
        GroupMruData() = default;
        explicit GroupMruData(QSettings& settings); // the keys of the current group
        void save(QSettings& settings) const;
        QMap<QString, QVariant> values;
    };

    // Read when made, written when destroyed.
    class MruStore {
    public:
        explicit MruStore(const QString& name);
        ~MruStore();
        MruStore(const MruStore&) = delete;
        MruStore& operator=(const MruStore&) = delete;

        int serviceIndex(const QString& service) const;
        QStringList userNames(const QString& service) const;
        void addServiceUser(const QString& service, const QString& user);
        bool groupValue(const QString& group, const QString& key, QVariant& value) const;
        void setGroupValue(const QString& group, const QString& key, const QVariant& value);
        const QList<std::shared_ptr<ServiceMruData>>& services() const { return m_services; }

    private:
        QString m_name;
        QList<std::shared_ptr<ServiceMruData>> m_services;
        QMap<QString, std::shared_ptr<GroupMruData>> m_groups;
    };

    ConnectionWidget(const QString& name, api::CoreModel* model, QWidget* parent);
    ~ConnectionWidget() override;

    virtual bool isReadyForConnect() const { return false; }
    virtual bool connectToSource(const Sink& sink) = 0;
    virtual QString sourceName() const = 0;
    // The user stopped the last wait on a server (waitOnServer) with Cancel.
    bool connectCancelled() const { return m_cancelled; }

    static void rememberPassword(const QString& name, const QString& service, const QString& user,
                                 const QString& password);
    static QString rememberedPassword(const QString& name, const QString& service, const QString& user);
    static void forgetRememberedPassword(const QString& name, const QString& service, const QString& user);
    // Runs `call`, which waits on a server through `worker`, while a
    // progress window over `owner` saying `text` offers Cancel (the
    // worker's cancel); answers what `call` did.
    static bool WaitOnServer(QWidget* owner, api::ServerWorker& worker, const QString& title, const QString& text,
                             const std::function<bool()>& call);

Q_SIGNALS:
    void readyForConnectChanged();

protected:
    // The forms' dialog font: the platform substitutes its own sans face
    // where the family is not installed, but the 8 points stay.
    static QFont formFont();
    const QString& name() const { return m_name; }
    api::CoreModel* model() const { return m_model; }
    MruStore& recent() { return m_recent; }
    // The service's recent users, most recent first, the first one chosen.
    void fillUserNames(QComboBox* userNames, const QString& service);
    // The password remembered for the user, the box checked exactly when there is one.
    void showRememberedPassword(const QString& service, const QString& user, QLineEdit* password,
                                QCheckBox* remember) const;
    // After a login that worked: ticked, the form refills the password for
    // the rest of the session; unticked, the session's copy of it (`login`)
    // is forgotten once the dialog is done, after the connect and import
    // that needed it.
    void keepPassword(const QString& service, const QString& user, const QString& password,
                      fdo::ServerConnection login, bool ticked);
    // Runs `call`, which waits on a server through `provider` (the wait
    // runs on the provider's worker, ServerWorker), while a
    // progress window saying `text` offers Cancel; answers what `call` did.
    bool waitOnServer(api::FdoServerDataProvider& provider, const QString& title, const QString& text,
                      const std::function<bool()>& call);

private:
    QString m_name;
    api::CoreModel* m_model;
    MruStore m_recent;
    std::vector<fdo::ServerConnection> m_forgetOnClose;
    bool m_cancelled = false;
};

} // namespace kvon
