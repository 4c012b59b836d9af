#include "DataSourceExplorer.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvon {

DataSourceExplorer::DataSourceExplorer(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DataSourceExplorer"));
    setWindowTitle(QCoreApplication::translate("DataSourceExplorer", "Data Source Explorer"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeDataSources"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({tr("Name")});
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_tree);

    m_configureAction = new QAction(tr("Configure..."), this);
    m_configureAction->setObjectName(QStringLiteral("CONFIGURE"));
    m_configureAction->setToolTip(tr("Configure data source"));
    connect(m_configureAction, &QAction::triggered, this, &DataSourceExplorer::onConfigureDataSourcesAction);

    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &DataSourceExplorer::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &DataSourceExplorer::onDocumentClosed);
        bindModel(app->GetActiveModel());
    }
}

DataSourceExplorer::~DataSourceExplorer() = default;

QString DataSourceExplorer::fileFilterText(api::IDataProvider& provider)
{
    QStringList patterns;
    provider.getExtensions([&patterns](const wchar_t* extension) {
        patterns.append(QLatin1Char('*') + QString::fromWCharArray(extension ? extension : L""));
        return true;
    });
    return QCoreApplication::translate("DataSourceExplorer", "%1 Files (%2);;All Files (*.*)")
        .arg(QString::fromStdWString(provider.getFriendlyName()), patterns.join(QLatin1Char(' ')));
}

KvonModel* DataSourceExplorer::model() const
{
    return m_model.data();
}

void DataSourceExplorer::selectDataSources(const QSet<qint64>& ids)
{
    for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
        it.key()->setSelected(it.value() && ids.contains(it.value()->id()));
}

std::vector<std::shared_ptr<api::DataImportConfig>> DataSourceExplorer::selectedConfigs() const
{
    std::vector<std::shared_ptr<api::DataImportConfig>> configs;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        if (item->isSelected() && m_itemConfigs.contains(item))
            configs.push_back(m_itemConfigs.value(item));
    }
    return configs;
}

void DataSourceExplorer::onConfigureDataSourcesAction()
{
    const std::vector<std::shared_ptr<api::DataImportConfig>> configs = selectedConfigs();
    if (configs.empty())
        return;
    // The configuration dialog is not part of this build: say so instead of
    // pretending the sources were configured.
    KVON_LOG(Log::Warning, L"cannot configure " << configs.size()
                                                << L" data source(s): the configuration dialog is not available");
}

void DataSourceExplorer::onDocumentActivated(KvonView* pDoc)
{
    bindModel(pDoc ? pDoc->Model() : nullptr);
}

void DataSourceExplorer::onDocumentClosed(KvonDocument* pDoc)
{
    if (pDoc && m_model && pDoc->Model() == m_model)
        bindModel(nullptr);
}

void DataSourceExplorer::onDataSourceChanged()
{
    populateTree();
}

void DataSourceExplorer::bindModel(KvonModel* model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Sources are saved on worker threads too: the signal is queued then.
    if (m_model)
        connect(m_model, &KvonModel::DataSourceChanged, this, &DataSourceExplorer::onDataSourceChanged);
    populateTree();
}

void DataSourceExplorer::populateTree()
{
    QSet<qint64> selected;
    for (const std::shared_ptr<api::DataImportConfig>& config : selectedConfigs())
        selected.insert(config->id());

    m_tree->clear();
    m_itemConfigs.clear();
    if (!m_model)
        return;
    m_model->getDataImportConfigs([this](std::shared_ptr<api::DataImportConfig> config) {
        if (!config)
            return true;
        auto* item = new QTreeWidgetItem(m_tree, QStringList{QString::fromStdWString(config->name)});
        m_itemConfigs.insert(item, std::move(config));
        return true;
    });
    selectDataSources(selected);
}

} // namespace kvon
