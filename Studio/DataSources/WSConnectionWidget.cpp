/*
 * Turns a server URL, a protocol version and optional credentials into a connection string and
 * connects through the FDO provider. Edits of the URL and of the user name arrive in one slot,
 * which tells them apart by sender: a new URL refills the user names and signals readiness, a new
 * user name looks up a remembered password. Connecting clears the error list, waits on the server,
 * keeps the login if it worked, and then records the server and user as recent. Without a provider
 * the page still shows its fields, but a connect yields just an error text.
 */
#include "WSConnectionWidget.h"

#include <Oriv_CoreAPI/FdoServerDataProvider.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Looks texts up under a context without the namespace, while tr() in this class uses
// kvon::WSConnectionWidget. A text moved from one to the other needs its translation under the new
// context.
QString wsFormText(const char* text)
{
    return QCoreApplication::translate("WSConnectionWidget", text);
}

const QString& defaultVersionText()
{
    // Translated once, at the first call, and kept for the process. The same string fills the
    // version list and is compared in connectionString(), so the two cannot drift apart if the
    // language changes in between.
    static const QString text = QCoreApplication::translate("QObject", "Default version");
    return text;
}

} // namespace

WSConnectionWidget::WSConnectionWidget(const QString& name, api::CoreModel* model,
                                       std::shared_ptr<api::FdoServerDataProvider> provider, QWidget* parent)
    : ConnectionWidget(name, model, parent)
    , m_provider(std::move(provider))
{
    setFont(formFont());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameServer"));
    auto* rows = new QVBoxLayout(frame);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);

    auto* versionRow = new QHBoxLayout;
    auto* versionLabel = new QLabel(wsFormText("Version:       "), frame);
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    versionLabel->setMaximumWidth(100);
    m_version = new QComboBox(frame);
    m_version->setObjectName(QStringLiteral("VersionComboBox"));
    m_version->setMinimumWidth(100);
    versionRow->addWidget(versionLabel);
    versionRow->addWidget(m_version);
    versionRow->addStretch();
    rows->addLayout(versionRow);

    auto* serverRow = new QHBoxLayout;
    auto* serverLabel = new QLabel(wsFormText("Server URL:"), frame);
    serverLabel->setObjectName(QStringLiteral("ServerUrl"));
    // No width cap: at the application's font a 60 px label cuts its text.
    m_server = new QComboBox(frame);
    m_server->setObjectName(QStringLiteral("serverCombo"));
    m_server->setEditable(true);
    serverRow->addWidget(serverLabel);
    serverRow->addWidget(m_server);
    rows->addLayout(serverRow);

    auto* credentials = new QHBoxLayout;
    // The same 64 px indent as the remember row, so that both rows start at one column.
    credentials->addSpacing(64);
    auto* userLabel = new QLabel(wsFormText("User name:"), frame);
    userLabel->setObjectName(QStringLiteral("label_7"));
    m_userName = new QComboBox(frame);
    m_userName->setObjectName(QStringLiteral("userNameComboBox"));
    m_userName->setEditable(true);
    m_userName->setMinimumWidth(100);
    auto* passwordLabel = new QLabel(wsFormText("Password:"), frame);
    passwordLabel->setObjectName(QStringLiteral("label_8"));
    m_password = new QLineEdit(frame);
    m_password->setObjectName(QStringLiteral("passwordLineEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    credentials->addWidget(userLabel);
    credentials->addWidget(m_userName);
    credentials->addWidget(passwordLabel);
    credentials->addWidget(m_password);
    rows->addLayout(credentials);

    auto* rememberRow = new QHBoxLayout;
    rememberRow->addSpacing(64);
    m_remember = new QCheckBox(wsFormText("&Remember password"), frame);
    m_remember->setObjectName(QStringLiteral("rememberCheckBox"));
    rememberRow->addWidget(m_remember);
    rows->addLayout(rememberRow);
    outer->addWidget(frame);
    // The fields above stay in place and editable. connectToSource() puts the same sentence into
    // the error list if a connect is tried anyway.
    if (!m_provider) {
        auto* note = new QLabel(tr("Web feature services are not available."), this);
        note->setObjectName(QStringLiteral("lblNotAvailable"));
        note->setWordWrap(true);
        outer->addWidget(note);
    }
    outer->addStretch();

    m_version->addItems({defaultVersionText(), QStringLiteral("1.1.0"), QStringLiteral("1.0.0")});
    m_version->setCurrentIndex(0);
    // Connected before the recent services are added: the first item added to an empty editable
    // combo box becomes its current text, which fires editTextChanged and so fills the user names
    // for that service. Connected after the loop, the page would open with a URL but an unfilled
    // user list.
    connect(m_server, &QComboBox::editTextChanged, this, &WSConnectionWidget::onTextChangedAndValidate);
    connect(m_userName, &QComboBox::editTextChanged, this, &WSConnectionWidget::onTextChangedAndValidate);
    for (const std::shared_ptr<ServiceMruData>& service : recent().services())
        m_server->addItem(service->serviceName);
}

WSConnectionWidget::~WSConnectionWidget() = default;

// Trimmed here for all callers, so a URL of blanks counts as empty in isReadyForConnect() and
// stray spaces reach neither the connection string nor the recent list.
QString WSConnectionWidget::serverText() const
{
    return m_server->currentText().trimmed();
}

QString WSConnectionWidget::userText() const
{
    return m_userName->currentText().trimmed();
}

// The user name and password do not count, since a service may be open to everyone.
bool WSConnectionWidget::isReadyForConnect() const
{
    return !serverText().isEmpty();
}

// For a URL U, the default version, user gis and password pw this gives
// "FeatureServer=U?version=1.1.0;Username=gis;Password=pw;". If U already has a query, as in
// "U?map=a", the version is joined with an ampersand instead: "U?map=a&version=1.1.0". A password
// typed without a user name is left out.
QString WSConnectionWidget::connectionString() const
{
    const QString url = serverText();
    const QString chosen = m_version->currentText().trimmed();
    // "Default version" is a display text and must not reach the server; it stands for 1.1.0, so
    // the first two entries of the list give the same string.
    const QString version = chosen == defaultVersionText() ? QStringLiteral("1.1.0") : chosen;
    QString result = QStringLiteral("FeatureServer=") + url
                     + (url.contains(QLatin1Char('?')) ? QStringLiteral("&version=") : QStringLiteral("?version="))
                     + version + QLatin1Char(';');
    const QString user = userText();
    if (!user.isEmpty()) {
        result += QStringLiteral("Username=") + user + QLatin1Char(';');
        if (!m_password->text().isEmpty())
            result += QStringLiteral("Password=") + m_password->text() + QLatin1Char(';');
    }
    return result;
}

bool WSConnectionWidget::connectToSource(const Sink& sink)
{
    // Emptied first, so that lastErrors() speaks of this attempt alone.
    m_errors.clear();
    bool connected = false;
    if (!m_provider) {
        m_errors.append(tr("Web feature services are not available."));
    } else {
        // The work borrows the sink and this page by reference, so it has to be finished when
        // waitOnServer returns. Its result decides below whether the login is kept.
        connected = waitOnServer(*m_provider, tr("Web Feature Service"), tr("Connecting to %1...").arg(serverText()),
                                 [&] {
                                     return m_provider->connectServer(model(), sink,
                                                                      connectionString().toStdWString(), nullptr,
                                                                      true, [this](const wchar_t* error) {
                                                                          // One connect can report several errors. Each is
                                                                          // copied into a QString, so the list does not depend
                                                                          // on the provider's buffer.
                                                                          m_errors.append(QString::fromWCharArray(error));
                                                                          return true;
                                                                      });
                                 });
        // Ticked, remembered for this process only, as the box promises;
        // unticked, only until the dialog is done, as on the server pages.
        fdo::ServerConnection login;
        // Kept only after a successful connect with both user and password filled. The login is
        // parsed back from the page's own connection string, so it holds the values in the form
        // the provider reads, and it is used only if the parsing succeeds.
        if (connected && !userText().isEmpty() && !m_password->text().isEmpty()
            && api::FdoServerDataProvider::ParseConnectionString(connectionString().toStdWString(), login))
            keepPassword(serverText(), userText(), m_password->text(), login, m_remember->isChecked());
    }
    // Runs after a failed connect too, and with an empty user name when none was typed.
    recent().addServiceUser(serverText(), userText());
    return connected;
}

QString WSConnectionWidget::sourceName() const
{
    return serverText();
}

void WSConnectionWidget::setVisible(bool bVisible)
{
    // Announced at each showing, as the readiness of this page may differ from that of the page
    // shown before. The signal goes out ahead of the base class call, so a directly connected slot
    // must not rely on the page being visible yet.
    if (bVisible)
        Q_EMIT readyForConnectChanged();
    ConnectionWidget::setVisible(bVisible);
}

// Relies on sender(), so it has to be run by a signal of one of the two combo boxes; for another
// sender, or none, it does nothing. A new user name does not signal readiness, because only the
// URL decides that.
void WSConnectionWidget::onTextChangedAndValidate()
{
    if (sender() == m_server) {
        fillUserNameCombo();
        Q_EMIT readyForConnectChanged();
    } else if (sender() == m_userName) {
        showRememberedPassword(serverText(), userText(), m_password, m_remember);
    }
}

void WSConnectionWidget::fillUserNameCombo()
{
    fillUserNames(m_userName, serverText());
}

} // namespace kvon
