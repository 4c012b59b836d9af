#include "ConnectionWidget.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/FdoServerDataProvider.h>

#include <QApplication>
#include <QProgressDialog>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace kvon {

namespace {

const int kConnectionMruMost = 5;

QSettings* connectionSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

// Process memory only: never written anywhere.
QMap<QString, QString>& connectionPasswords()
{
    static QMap<QString, QString> passwords;
    return passwords;
}

QString connectionPasswordKey(const QString& name, const QString& service, const QString& user)
{
    const QString plain = name + service + user;
    if (plain.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

ConnectionWidget::ServiceMruData::ServiceMruData(QSettings& settings)
    : serviceName(settings.value(QStringLiteral("ServiceName")).toString())
{
    const int users = settings.beginReadArray(QStringLiteral("UserNames"));
    for (int i = 0; i < users; ++i) {
        settings.setArrayIndex(i);
        userNames.append(settings.value(QStringLiteral("UserName")).toString());
    }
    settings.endArray();
}

QFont ConnectionWidget::formFont()
{
    return QFont(QStringLiteral("MS Shell Dlg 2"), 8, QFont::Normal);
}

void ConnectionWidget::ServiceMruData::save(QSettings& settings) const
{
    settings.remove(QString());
    settings.setValue(QStringLiteral("ServiceName"), serviceName);
    settings.beginWriteArray(QStringLiteral("UserNames"));
    const int users = std::min(static_cast<int>(userNames.size()), kConnectionMruMost);
    for (int i = 0; i < users; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("UserName"), userNames.at(i));
    }
    settings.endArray();
}

ConnectionWidget::GroupMruData::GroupMruData(QSettings& settings)
{
    for (const QString& key : settings.childKeys())
        values.insert(key, settings.value(key));
}

void ConnectionWidget::GroupMruData::save(QSettings& settings) const
{
    settings.remove(QString());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
}

ConnectionWidget::MruStore::MruStore(const QString& name)
    : m_name(name)
{
    QSettings* settings = connectionSettings();
    if (!settings)
        return;
    settings->beginGroup(QStringLiteral("DataImportMru"));
    settings->beginGroup(m_name);
    const int services = settings->beginReadArray(QStringLiteral("ServiceNames"));
    for (int i = 0; i < services; ++i) {
        settings->setArrayIndex(i);
        m_services.append(std::make_shared<ServiceMruData>(*settings));
    }
    settings->endArray();
    settings->beginGroup(QStringLiteral("GroupMruData"));
    if (!settings->childKeys().isEmpty())
        m_groups.insert(QString(), std::make_shared<GroupMruData>(*settings));
    for (const QString& group : settings->childGroups()) {
        settings->beginGroup(group);
        m_groups.insert(group, std::make_shared<GroupMruData>(*settings));
        settings->endGroup();
    }
    settings->endGroup();
    settings->endGroup();
    settings->endGroup();
}

ConnectionWidget::MruStore::~MruStore()
{
    QSettings* settings = connectionSettings();
    if (!settings)
        return;
    settings->beginGroup(QStringLiteral("DataImportMru"));
    settings->beginGroup(m_name);
    settings->remove(QString());
    const int services = std::min(static_cast<int>(m_services.size()), kConnectionMruMost);
    if (services > 0) {
        settings->beginWriteArray(QStringLiteral("ServiceNames"));
        for (int i = 0; i < services; ++i) {
            settings->setArrayIndex(i);
            m_services.at(i)->save(*settings);
        }
        settings->endArray();
    }
    settings->beginGroup(QStringLiteral("GroupMruData"));
    for (auto it = m_groups.constBegin(); it != m_groups.constEnd(); ++it) {
        if (!it.key().isEmpty())
            settings->beginGroup(it.key());
        it.value()->save(*settings);
        if (!it.key().isEmpty())
            settings->endGroup();
    }
    settings->endGroup();
    settings->endGroup();
    settings->endGroup();
}

int ConnectionWidget::MruStore::serviceIndex(const QString& service) const
{
    for (int i = 0; i < m_services.size(); ++i)
        if (m_services.at(i)->serviceName == service)
            return i;
    return -1;
}

QStringList ConnectionWidget::MruStore::userNames(const QString& service) const
{
    const int at = serviceIndex(service);
    return at < 0 ? QStringList() : m_services.at(at)->userNames;
}

void ConnectionWidget::MruStore::addServiceUser(const QString& service, const QString& user)
{
    const int at = serviceIndex(service);
    std::shared_ptr<ServiceMruData> record = at < 0 ? std::make_shared<ServiceMruData>(service) : m_services.takeAt(at);
    m_services.prepend(record);
    if (!user.isEmpty()) {
        record->userNames.removeAll(user);
        record->userNames.prepend(user);
    }
}

bool ConnectionWidget::MruStore::groupValue(const QString& group, const QString& key, QVariant& value) const
{
    const auto it = m_groups.constFind(group);
    if (it == m_groups.constEnd() || !it.value()->values.contains(key))
        return false;
    value = it.value()->values.value(key);
    return true;
}

void ConnectionWidget::MruStore::setGroupValue(const QString& group, const QString& key, const QVariant& value)
{
    std::shared_ptr<GroupMruData>& data = m_groups[group];
    if (!data)
        data = std::make_shared<GroupMruData>();
    if (!key.isEmpty())
        data->values.insert(key, value);
}

ConnectionWidget::ConnectionWidget(const QString& name, api::CoreModel* model, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_model(model)
    , m_recent(name)
{
}

ConnectionWidget::~ConnectionWidget()
{
    for (const fdo::ServerConnection& login : m_forgetOnClose)
        fdo::ServerCredentials::Forget(login);
}

void ConnectionWidget::keepPassword(const QString& service, const QString& user, const QString& password,
                                    fdo::ServerConnection login, bool ticked)
{
    login.password.clear();
    const auto same = [&login](const fdo::ServerConnection& kept) {
        return kept.provider == login.provider && kept.service == login.service && kept.user == login.user;
    };
    m_forgetOnClose.erase(std::remove_if(m_forgetOnClose.begin(), m_forgetOnClose.end(), same), m_forgetOnClose.end());
    if (ticked) {
        rememberPassword(m_name, service, user, password);
    } else {
        forgetRememberedPassword(m_name, service, user);
        m_forgetOnClose.push_back(std::move(login));
    }
}

void ConnectionWidget::rememberPassword(const QString& name, const QString& service, const QString& user,
                                        const QString& password)
{
    if (user.isEmpty() || password.isEmpty())
        return;
    connectionPasswords().insert(connectionPasswordKey(name, service, user), password);
}

QString ConnectionWidget::rememberedPassword(const QString& name, const QString& service, const QString& user)
{
    if (user.isEmpty())
        return QString();
    const auto& passwords = connectionPasswords();
    const auto it = passwords.constFind(connectionPasswordKey(name, service, user));
    return it == passwords.constEnd() ? QString() : it.value();
}

void ConnectionWidget::forgetRememberedPassword(const QString& name, const QString& service, const QString& user)
{
    if (!user.isEmpty())
        connectionPasswords().remove(connectionPasswordKey(name, service, user));
}

void ConnectionWidget::fillUserNames(QComboBox* userNames, const QString& service)
{
    userNames->clear();
    const QStringList users = m_recent.userNames(service);
    if (!users.isEmpty()) {
        userNames->addItems(users);
        userNames->setCurrentIndex(0);
    }
}

void ConnectionWidget::showRememberedPassword(const QString& service, const QString& user, QLineEdit* password,
                                              QCheckBox* remember) const
{
    const QString remembered = rememberedPassword(m_name, service, user);
    password->setText(remembered);
    if (remember->isChecked() != !remembered.isEmpty())
        remember->setChecked(!remembered.isEmpty());
}

bool ConnectionWidget::waitOnServer(api::FdoServerDataProvider& provider, const QString& title, const QString& text,
                                    const std::function<bool()>& call)
{
    // The Connect dialog may be closed by now: its owner holds the progress.
    QWidget* owner = window()->isVisible() || !window()->parentWidget() ? window() : window()->parentWidget();
    const bool done = WaitOnServer(owner, provider.worker(), title, text, call);
    m_cancelled = provider.worker().cancelled();
    return done;
}

bool ConnectionWidget::WaitOnServer(QWidget* owner, api::ServerWorker& worker, const QString& title,
                                    const QString& text, const std::function<bool()>& call)
{
    // A server may take long to answer, or never: the wait can be stopped.
    QProgressDialog progress(text, tr("Cancel"), 0, 0, owner);
    progress.setObjectName(QStringLiteral("connectProgress"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&worker] { worker.cancel(); });
    // The wait cursor of the caller would hide that Cancel can be clicked.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    progress.show();
    const bool done = call();
    QApplication::restoreOverrideCursor();
    return done;
}

} // namespace kvon
