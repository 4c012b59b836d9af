#include "DataSourceExplorer.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/WatchFunc.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/Progress.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Whether the model's ground has a surface of its own (a terrain-surface row).
bool explorerHasTerrainSurface(const Database* db)
{
    for (ClassID cls : db->GetClassIDs(ClassType_TerrainSurface)) {
        DatabaseTable table(db, cls);
        if (table.isValid() && !table.queryIsEmpty())
            return true;
    }
    return false;
}

// What the task of one run hands back to the main thread.
struct ExplorerRunResult {
    QString error;
    std::vector<ClassID> changedClasses; // one per changed data source
    std::map<short, std::vector<BBox2d>> classExtents;
    bool failed = false; // an exception ended the loop
};

} // namespace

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

QString DataSourceExplorer::operateOnSelectedConfigs(ConfigOperation kind)
{
    QList<std::shared_ptr<api::DataImportConfig>> configs;
    for (const std::shared_ptr<api::DataImportConfig>& config : selectedConfigs())
        configs.append(config);
    return operateOnConfigs(kind, configs, false);
}

QString DataSourceExplorer::operateOnConfigs(ConfigOperation kind,
                                             const QList<std::shared_ptr<api::DataImportConfig>>& configs,
                                             bool skipUndoCheckpoint)
{
    KvonModel* model = m_model.data();
    Database* db = model ? model->Db() : nullptr;
    if (!db || configs.isEmpty())
        return {};
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (view && view->Model() != model)
        view = nullptr;
    const bool hadSurface = explorerHasTerrainSurface(db);
    const char* undoText = kind == Refresh          ? "Refresh data source(s)"
                           : kind == RemoveFeatures ? "Remove feature(s)"
                                                    : "Remove data source(s)";
    const QString progressText = kind == Refresh          ? tr("Refreshing...")
                                 : kind == RemoveFeatures ? tr("Deleting Features...")
                                                          : tr("Removing...");

    // Only the per-source calls run on the task; the rest stays here.
    ExplorerRunResult run;
    const auto perSource = [&run, &configs, kind, db] {
        QElapsedTimer timer;
        timer.start();
        Progress progress(L"Processing Data Sources", configs.size(), true, true);
        for (const std::shared_ptr<api::DataImportConfig>& config : configs) {
            if (!config)
                continue;
            BBox2d extent;
            uint64_t added = 0, updated = 0, removed = 0;
            try {
                if (kind == Refresh) {
                    if (!config->import(extent, added, updated, removed, false, false))
                        run.error += tr("Refresh failed for: %1\n%2")
                                         .arg(QString::fromStdWString(config->name),
                                              QCoreApplication::translate(
                                                  "DataImporter",
                                                  QString::fromStdWString(config->failedReason()).toUtf8().constData()));
                } else if (kind == RemoveFeatures) {
                    config->removeFeatures(extent, removed, false);
                } else {
                    config->remove(extent, removed, false);
                }
            } catch (const std::exception& e) {
                KVON_LOG(Log::Error, "exception while processing data source '" << config->name << "': " << e.what());
                run.error += tr("Processing failed for: %1\n%2").arg(QString::fromStdWString(config->name),
                                                                    QString::fromUtf8(e.what()));
                run.failed = true;
                break;
            }
            if (kind == Remove || added || updated || removed) {
                const ClassID classID = db->GetClassID(config->targetClassName);
                run.changedClasses.push_back(classID);
                if (classID >= 0)
                    run.classExtents[classID].push_back(extent);
            }
            if (!progress.incValue())
                break;
        }
        KVON_LOG(Log::Info, "Processing Data Sources Time: " << timer.elapsed() / 1000.0 << " s");
    };
    const auto paused = [&] {
        const QSignalBlocker blocker(model);
        setEnabled(false);
        WatchFunc::exec(perSource, progressText, WatchFunc::ExcludeUserInput, true);
        setEnabled(true);
    };
    if (view)
        view->ExecuteWhilePaused(paused);
    else
        paused();

    for (const ClassID classID : run.changedClasses)
        Q_EMIT featureClassesChanged(classID);
    ModelCore::CacheManager::Instance()->removeFeaturesFromCache(ModelCore::CacheManager::GenerateContext(db),
                                                                 ModelCore::FeatureType_Road);
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (document && document->Model() != model)
        document = nullptr;
    if (kind == Refresh && document)
        for (const std::shared_ptr<api::DataImportConfig>& config : configs)
            if (config && db->GetClassType(config->targetClassName) == ClassType_Road)
                document->doFinalizeImportedRoadSave(db, config->guid().c_str());
    model->dataSourceChanged.emit(true);
    if (!skipUndoCheckpoint && document)
        document->UndoCheckpoint(QString::fromLatin1(undoText), UndoType_Default);

    if (explorerHasTerrainSurface(db) != hadSurface)
        model->Generate(nullptr, false, false, false, false);
    else if (!run.classExtents.empty())
        model->Generate(&run.classExtents, false, false, true, false);
    if (!run.changedClasses.empty() && document)
        if (const std::shared_ptr<SelectionSet> selection = document->GetSelectionSet())
            selection->clear(-1);
    return run.error;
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
