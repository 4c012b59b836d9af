#include "ConnectDataSourceDlg.h"

#include "BingConnectionWidget.h"
#include "GenericConnectionWidget.h"
#include "OracleConnectionWidget.h"
#include "ServerConnectionWidget.h"
#include "WSConnectionWidget.h"

#include <Oriv_CoreAPI/FdoServerDataProvider.h>
#include <Oriv_CoreAPI/GenericFdoDataProvider.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvon {

int ConnectDataSourceDlg::s_lastConnectionType = -1;

ConnectDataSourceDlg::ConnectDataSourceDlg(api::CoreModel* model, QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , m_model(model)
{
    const auto formText = [](const char* text) { return QCoreApplication::translate("ConnectDataSourceDlg", text); };
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConnectDataSourceDlg"));
    resize(558, 415);
    setWindowTitle(formText("Connect to Data Source"));
    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(formText("Connection type:"), this);
    typeLabel->setObjectName(QStringLiteral("label"));
    m_connectionType = new QComboBox(this);
    m_connectionType->setObjectName(QStringLiteral("comboConnectionType"));
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_connectionType);
    typeRow->addStretch();
    layout->addLayout(typeRow);
    layout->addSpacing(13);
    auto* group = new QGroupBox(formText("Connection Settings"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QGridLayout(group);
    m_pages = new QStackedWidget(group);
    m_pages->setObjectName(QStringLiteral("swConn"));
    auto* errorPage = new QWidget(m_pages);
    errorPage->setObjectName(QStringLiteral("swPageErr"));
    auto* errorLayout = new QGridLayout(errorPage);
    auto* error = new QLabel(formText("error: connection settings not found for the currently selected connection"),
                             errorPage);
    error->setObjectName(QStringLiteral("lblErr"));
    error->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(error);
    m_pages->addWidget(errorPage);
    groupLayout->addWidget(m_pages);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(formText("OK"), this);
    m_ok->setObjectName(QStringLiteral("pbOk"));
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(formText("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_pages->setCurrentIndex(0);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Oracle has no driver here: its page says so; the other servers are
    // read through their GDAL drivers, web feature services through GDAL's
    // OGC API Features and WFS clients.
    struct ServerRow {
        const char* provider;
        const char* widgetName;
    };
    const ServerRow servers[] = {{"Corvane.Oracle", "OracleConnectionWidget"},
                                 {"OSGeo.MySQL", "MySqlConnectionWidget"},
                                 {"OSGeo.SQLServerSpatial", "SqlServerSpatialConnectionWidget"},
                                 {"OSGeo.PostgreSQL", "PostgreSqlConnectionWidget"}};
    const auto addRow = [this](const QString& text, QWidget* widget) {
        const int row = m_connectionType->count();
        if (auto* page = qobject_cast<ConnectionWidget*>(widget)) {
            connect(page, &ConnectionWidget::readyForConnectChanged, this,
                    &ConnectDataSourceDlg::onReadyForConnectChanged);
            m_pages->addWidget(page);
        }
        m_connectionType->addItem(text);
        m_widgets.insert(row, widget);
    };
    for (const ServerRow& server : servers) {
        auto provider = std::make_shared<api::FdoServerDataProvider>(QString::fromLatin1(server.provider).toStdWString());
        const QString text = QString::fromStdWString(provider->getFriendlyName());
        const QString widgetName = QLatin1String(server.widgetName);
        if (widgetName == QLatin1String("OracleConnectionWidget"))
            addRow(text, new OracleConnectionWidget(model, provider, this));
        else
            addRow(text, new ServerConnectionWidget(widgetName, model, provider, this));
    }
    addRow(tr("WFS"), new WSConnectionWidget(QStringLiteral("WfsConnectionWidget"), model,
                                             std::make_shared<api::FdoServerDataProvider>(
                                                 api::FdoServerDataProvider::WfsProviderName()),
                                             this));
    addRow(tr("Bing Maps"), new BingConnectionWidget(QStringLiteral("BingConnectionWidget"), model, this));
    addRow(tr("Generic"),
           new GenericConnectionWidget(model, std::make_shared<api::GenericFdoDataProvider>(), this));

    m_shownRow = -1;
    // The first dialog opens on a server kind that can log in here, not on
    // one whose page only says it is not available.
    int first = 0;
    for (auto row = m_widgets.cbegin(); row != m_widgets.cend(); ++row) {
        const auto* server = qobject_cast<const ServerConnectionWidget*>(row.value());
        if (!server || server->available()) {
            first = row.key();
            break;
        }
    }
    m_connectionType->setCurrentIndex(s_lastConnectionType >= 0 ? s_lastConnectionType : first);
    connect(m_connectionType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ConnectDataSourceDlg::onSelectConnection);
    onSelectConnection(m_connectionType->currentIndex());
}

ConnectDataSourceDlg::~ConnectDataSourceDlg() = default;

ConnectionWidget* ConnectDataSourceDlg::readyPage() const
{
    auto* page = qobject_cast<ConnectionWidget*>(m_pages->currentWidget());
    return page && page->isReadyForConnect() ? page : nullptr;
}

void ConnectDataSourceDlg::connectToSource(const ConnectionWidget::Sink& sink)
{
    if (ConnectionWidget* page = readyPage())
        page->connectToSource(sink);
}

QStringList ConnectDataSourceDlg::lastErrors() const
{
    if (const auto* web = qobject_cast<const WSConnectionWidget*>(m_pages->currentWidget()))
        return web->lastErrors();
    if (const auto* generic = qobject_cast<const GenericConnectionWidget*>(m_pages->currentWidget()))
        return generic->lastErrors();
    return {};
}

bool ConnectDataSourceDlg::connectCancelled() const
{
    const auto* page = qobject_cast<const ConnectionWidget*>(m_pages->currentWidget());
    return page && page->connectCancelled();
}

QString ConnectDataSourceDlg::sourceName() const
{
    const ConnectionWidget* page = readyPage();
    return page ? page->sourceName() : QString();
}

void ConnectDataSourceDlg::onSelectConnection(int idx)
{
    if (idx == m_shownRow)
        return;
    QWidget* widget = m_widgets.value(idx);
    // A type without a page shows the error page.
    m_pages->setCurrentWidget(widget ? widget : m_pages->widget(0));
    m_shownRow = idx;
    s_lastConnectionType = idx;
    onReadyForConnectChanged();
}

void ConnectDataSourceDlg::onReadyForConnectChanged()
{
    m_ok->setEnabled(readyPage() != nullptr);
}

} // namespace kvon
