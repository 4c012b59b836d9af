#include "GenericConnectionWidget.h"

#include "DataSourceExplorer.h"

#include <Oriv_CoreAPI/GenericFdoDataProvider.h>
#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

// Shared by every generic page of the process; never stored.
int g_lastGenericProvider = -1;

const QString& mruProviderKey()
{
    static const QString key = QStringLiteral("MruProvider");
    return key;
}

QLabel* genericFormLabel(const char* text, QWidget* buddy, QWidget* parent, const char* name)
{
    auto* label = new QLabel(QCoreApplication::translate("GenericConnectionWidget", text), parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label->setMinimumSize(70, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setBuddy(buddy);
    return label;
}

// The value of the first part whose key names a file.
QString filePathOf(const QString& connection)
{
    for (const QString& part : connection.split(QLatin1Char(';'))) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals >= 1 && part.left(equals).contains(QLatin1String("file"), Qt::CaseInsensitive))
            return part.mid(equals + 1).trimmed();
    }
    return QString();
}

} // namespace

GenericConnectionWidget::GenericConnectionWidget(api::CoreModel* model,
                                                 std::shared_ptr<api::GenericFdoDataProvider> provider,
                                                 QWidget* parent)
    : ConnectionWidget(QStringLiteral("GenericConnectionWidget"), model, parent)
    , m_generic(std::move(provider))
{
    setObjectName(QStringLiteral("GenericConnectionWidget"));
    setWindowTitle(QStringLiteral("GenericConnectionWidget"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    m_provider = new QComboBox(this);
    m_provider->setObjectName(QStringLiteral("comboProvider"));
    m_provider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_provider->setMaxVisibleItems(20);
    m_connection = new QLineEdit(this);
    m_connection->setObjectName(QStringLiteral("leConnectionString"));
    auto* choose = new QPushButton(QCoreApplication::translate("GenericConnectionWidget", "Choose file..."), this);
    choose->setObjectName(QStringLiteral("pbChooseFile"));
    m_configuration = new QLineEdit(this);
    m_configuration->setObjectName(QStringLiteral("leConfigurationString"));
    m_configurationLabel = genericFormLabel("Con&figuration string:", m_configuration, this, "labelConfiguration");
    grid->addWidget(genericFormLabel("&Provider:", m_provider, this, "labelProvider"), 0, 0);
    grid->addWidget(m_provider, 0, 1);
    grid->addWidget(genericFormLabel("&Connection string:", m_connection, this, "labelConnection"), 1, 0);
    auto* connectionRow = new QHBoxLayout;
    connectionRow->setSpacing(6);
    connectionRow->addWidget(m_connection);
    connectionRow->addWidget(choose);
    grid->addLayout(connectionRow, 1, 1);
    grid->addWidget(m_configurationLabel, 2, 0);
    grid->addWidget(m_configuration, 2, 1);
    layout->addLayout(grid);
    layout->addStretch();
    setTabOrder(m_provider, m_configuration);

    QVariant remembered;
    const QString rememberedProvider = recent().groupValue(QString(), mruProviderKey(), remembered)
                                           ? remembered.toString()
                                           : QString();
    for (const std::wstring& name : api::GenericFdoDataProvider::ListDrivers()) {
        const QString driver = QString::fromStdWString(name);
        if (driver == rememberedProvider)
            g_lastGenericProvider = m_provider->count();
        m_provider->addItem(driver, driver);
    }

    connect(m_provider, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GenericConnectionWidget::onSelectProvider);
    connect(m_connection, &QLineEdit::textChanged, this, &GenericConnectionWidget::onConnectionStringChanged);
    connect(choose, &QPushButton::clicked, this, &GenericConnectionWidget::onChooseFile);

    m_provider->setCurrentIndex(0);
    m_provider->setCurrentIndex(g_lastGenericProvider >= 0 && g_lastGenericProvider < m_provider->count()
                                    ? g_lastGenericProvider
                                    : 0);
}

GenericConnectionWidget::~GenericConnectionWidget() = default;

QString GenericConnectionWidget::providerName() const
{
    return m_provider->currentData().toString();
}

bool GenericConnectionWidget::takesConfiguration(const QString& providerName)
{
    return !providerName.startsWith(QLatin1String("OGR: ")) && !providerName.startsWith(QLatin1String("SQLite:"));
}

QString GenericConnectionWidget::connectionString(const QString& text, const QString& providerName)
{
    const QString trimmed = text.trimmed();
    if (!filePathOf(trimmed).isNull())
        return trimmed;
    return QString::fromStdWString(
        api::GenericFdoDataProvider::MakeConnectionString(providerName.toStdWString(), trimmed.toStdWString()));
}

bool GenericConnectionWidget::isReadyForConnect() const
{
    return m_provider->currentIndex() >= 0 && !m_connection->text().trimmed().isEmpty();
}

bool GenericConnectionWidget::connectToSource(const Sink& sink)
{
    m_errors.clear();
    if (!isReadyForConnect() || !m_generic)
        return false;
    // The row is hidden for the providers that take no configuration string.
    const std::wstring configuration =
        takesConfiguration(providerName()) ? m_configuration->text().toStdWString() : std::wstring();
    return m_generic->connect(model(), sink, connectionString(m_connection->text(), providerName()).toStdWString(),
                              providerName().toStdWString(), configuration.empty() ? nullptr : configuration.c_str(),
                              true, [this](const wchar_t* error) {
                                  m_errors.append(QString::fromWCharArray(error ? error : L""));
                                  return true;
                              });
}

QString GenericConnectionWidget::sourceName() const
{
    // A password in double quotes may hold ";": hidden whole before the
    // parts are masked one by one.
    static const QRegularExpression quoted(QStringLiteral("((?:^|;)\\s*password\\s*=\\s*)\"([^\"]*)(?:\"|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = m_connection->text().trimmed();
    QRegularExpressionMatch match;
    int from = 0;
    while ((match = quoted.match(text, from)).hasMatch()) {
        const QString hidden = match.captured(1) + QString(std::max(1, match.capturedLength(2)), QLatin1Char('*'));
        text.replace(match.capturedStart(0), match.capturedLength(0), hidden);
        from = match.capturedStart(0) + hidden.size();
    }
    return DataSourceExplorer::maskPassword(text.toStdWString());
}

void GenericConnectionWidget::onSelectProvider(int idx)
{
    g_lastGenericProvider = idx;
    recent().setGroupValue(QString(), mruProviderKey(), providerName());
    const bool shown = takesConfiguration(providerName());
    m_configurationLabel->setVisible(shown);
    m_configuration->setVisible(shown);
}

void GenericConnectionWidget::onConnectionStringChanged(const QString&)
{
    Q_EMIT readyForConnectChanged();
}

void GenericConnectionWidget::onChooseFile()
{
    QString start = QString::fromStdWString(File::PathName(m_connection->text().toStdWString()));
    QVariant folder;
    if (start.isEmpty() && recent().groupValue(providerName(), QStringLiteral("MruDirectory"), folder)
        && File::IsDir(folder.toString().toStdWString()))
        start = folder.toString();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Choose file"), start, QString());
    if (chosen.isEmpty())
        return;
    m_connection->setText(chosen);
    recent().setGroupValue(providerName(), QStringLiteral("MruDirectory"),
                           QString::fromStdWString(File::AbsoluteDir(chosen.toStdWString())));
}

} // namespace kvon
