#include "DataSourceExplorer.h"

#include "DataImportServiceChecks.h"
#include "DataSourceConfigurationDlg.h"
#include "ConnectDataSourceDlg.h"
#include "ConnectionWidget.h"
#include "DataSourceReconnectDlg.h"
#include "LoginDialog.h"
#include "SelectDataSourceDlg.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/Placement/DataImportPlacementTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/Utils/WatchFunc.h>
#include <Framework/Widgets/ToolTipEditor.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataSourceRenderPriority.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_DataTranslation/CloudDataProvider.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/ServerWorker.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/Progress.h>

#include <Framework/KvonMainWindow.h>
#include <Framework/MultiValueEditors/MultiStringValue.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_DataTranslation/TranslationUtils.h>
#include <Oriv_Platform/Geo/SRSUtils.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>
#include <UIPlatform/API/service/UILock.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QSettings>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <set>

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
    BBox2d roadExtent; // of the changed sources that hold roads
    bool failed = false; // an exception ended the loop
};

// Detaches the run's topology updater from a source however its step ends.
struct ExplorerTopologyAttachment {
    ExplorerTopologyAttachment(api::DataImportConfig& config, std::shared_ptr<ITopologyUpdater> updater)
        : m_config(config)
    {
        m_config.setTopologyUpdater(std::move(updater));
    }
    ~ExplorerTopologyAttachment() { m_config.setTopologyUpdater(nullptr); }
    api::DataImportConfig& m_config;
};

// A tool button that tells, while its click runs its action, that the
// button and not a menu or a shortcut started the command.
class DsExplorerToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    static inline const QToolButton* clicking = nullptr;

protected:
    void nextCheckState() override
    {
        const QToolButton* outer = clicking;
        clicking = this;
        QToolButton::nextCheckState();
        clicking = outer;
    }
};

} // namespace

DataSourceExplorer::DataSourceTreeConfigItem::DataSourceTreeConfigItem(qint64 configId)
    : QTreeWidgetItem(ConfigItemType)
    , m_configId(configId)
{
}

DataSourceExplorer::DataSourceTreeConfigItem::~DataSourceTreeConfigItem() = default;

bool DataSourceExplorer::DataSourceTreeConfigItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* tree = treeWidget();
    const int primary = tree ? tree->sortColumn() : 0;
    const int secondary = primary == 2 ? 0 : 2;
    if (primary == 3)
        return QDate::fromString(text(3), Qt::TextDate) < QDate::fromString(other.text(3), Qt::TextDate);
    if (other.type() == ConfigItemType) {
        const auto& item = static_cast<const DataSourceTreeConfigItem&>(other);
        if (columnText(primary) != item.columnText(primary))
            return columnText(primary) < item.columnText(primary);
        if (columnText(secondary) != item.columnText(secondary))
            return columnText(secondary) < item.columnText(secondary);
        return m_configId < item.m_configId;
    }
    if (columnText(primary) != other.text(primary))
        return columnText(primary) < other.text(primary);
    return columnText(secondary) < other.text(secondary);
}

DataSourceExplorer::DataSourceExplorerMenu::DataSourceExplorerMenu(QWidget* parent)
    : QMenu(parent)
{
}

bool DataSourceExplorer::DataSourceExplorerMenu::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        if (QAction* action = actionAt(help->pos()))
            QToolTip::showText(help->globalPos(), action->toolTip(), this);
    } else {
        QToolTip::hideText();
    }
    return QMenu::event(e);
}

DataSourceExplorer::DataSourceExplorer(QWidget* parent)
    : QWidget(parent)
{
    qRegisterMetaType<std::shared_ptr<kvon::api::DataImportConfig>>("std::shared_ptr<kvon::api::DataImportConfig>");
    if (KvonApplication* app = KvonApplication::Instance())
        m_userDataSourcePath = app->GetUserDataSourcePath();
    buildForm();

    connect(m_comboGroupBy, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DataSourceExplorer::onGroupByIndexChanged);
    connect(m_comboShowStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DataSourceExplorer::onShowStatusIndexChanged);
    if (TranslationManager* translation = TranslationManager::instance())
        if (TranslationConfiguration* settings = translation->getTranslationConfiguration())
            connect(settings, &TranslationConfiguration::enableCloudTranslationSettingChanged, this,
                    &DataSourceExplorer::onDataTranslationPerfsChanged);
    connect(m_btnAddFile, &QToolButton::triggered, this, &DataSourceExplorer::onAddFileAction);
    connect(findChild<QToolButton*>(QStringLiteral("btnAddDbDataSource")), &QToolButton::clicked, this,
            &DataSourceExplorer::onAddDbDataSourceClicked);
    connect(m_btnAddArcGIS, &QToolButton::clicked, this, &DataSourceExplorer::onAddArcGISDataSourceClicked);
    // The web page of that service is not part of this build.
    m_btnAddArcGIS->setVisible(FeatureToggles::isEnabled<FeatureToggles::ArcGIS>(0));
    m_arcGisToggle = FeatureToggles::instance()
                         .toggleChangedSignal(FeatureToggles::featureName<FeatureToggles::ArcGIS>(), 0)
                         .connect([button = QPointer<QToolButton>(m_btnAddArcGIS)](bool on) {
                             QMetaObject::invokeMethod(qApp, [button, on] {
                                 if (button)
                                     button->setVisible(on);
                             });
                         });

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &DataSourceExplorer::onTreeSelectionChanged);
    connect(m_tree, &QTreeWidget::itemChanged, this, &DataSourceExplorer::onItemChanged);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &DataSourceExplorer::onContextMenuRequested);
    connect(m_btnShowHideDetails, &QPushButton::clicked, this, &DataSourceExplorer::onShowHideDetailsClicked);
    connect(this, &DataSourceExplorer::dataSourceRenamed, this, &DataSourceExplorer::onDataSourceRenamed,
            Qt::QueuedConnection);
    m_uiLock = std::make_shared<uiplatform::service::CombinedUILock>(uiplatform::service::UILock::InteractiveOperation,
                                                                     uiplatform::service::UILock::Navigation);
    m_placingTool = new DataImportPlacementTool(this);
    connect(m_placingTool, &Tool::actionFinished, this, &DataSourceExplorer::onPlacingFinished);
    connect(m_placingTool, &Tool::actionCanceled, this, &DataSourceExplorer::onPlacingCanceled);

    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &DataSourceExplorer::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &DataSourceExplorer::onDocumentClosed);
        KvonView* view = app->ActiveDocumentView();
        bindView(view, view ? view->Model() : app->GetActiveModel());
    } else {
        onTreeSelectionChanged();
    }
}

DataSourceExplorer::~DataSourceExplorer()
{
    m_arcGisToggle.disconnect();
    if (!m_placingConfigs.empty())
        endPlacing();
}

void DataSourceExplorer::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DataSourceExplorer"));
    resize(505, 733);
    setWindowTitle(QCoreApplication::translate("DataSourceExplorer", "Data Source Explorer"));
    const auto formText = [](const char* text) { return QCoreApplication::translate("DataSourceExplorer", text); };

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto* filterRow = new QHBoxLayout;
    filterRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto* labelGroupBy = new QLabel(formText("Group by:"), this);
    labelGroupBy->setObjectName(QStringLiteral("labelGroupBy"));
    m_comboGroupBy = new QComboBox(this);
    m_comboGroupBy->setObjectName(QStringLiteral("comboGroupBy"));
    m_comboGroupBy->setToolTip(formText("Filter the list of data sources below"));
    auto* labelShow = new QLabel(formText("Show:"), this);
    labelShow->setObjectName(QStringLiteral("labelShow"));
    m_comboShowStatus = new QComboBox(this);
    m_comboShowStatus->setObjectName(QStringLiteral("comboShowStatus"));
    filterRow->addWidget(labelGroupBy);
    filterRow->addWidget(m_comboGroupBy);
    filterRow->addWidget(labelShow);
    filterRow->addWidget(m_comboShowStatus);
    filterRow->addStretch();
    layout->addLayout(filterRow);
    m_comboGroupBy->addItem(tr("Feature Type"), FeatureType);
    m_comboGroupBy->addItem(tr("Source Type"), SourceType);
    const std::pair<const char*, int> statuses[] = {{"All", All},           {"Configured", Configured},
                                                    {"Not Configured", NotConfigured}, {"In Progress", InProgress},
                                                    {"Problems", Problems}, {"Imported", Imported},
                                                    {"Not Imported", NotImported}};
    for (const auto& status : statuses)
        m_comboShowStatus->addItem(tr(status.first), status.second);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    const auto button = [this, &buttonRow](const char* name) {
        auto* b = new DsExplorerToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        buttonRow->addWidget(b);
        return b;
    };
    m_btnAddFile = button("btnAddFileDataSource");
    m_btnAddFile->setIcon(QIcon(QStringLiteral(":/Icons/Common/AddFiles_32.png")));
    m_btnAddFile->setPopupMode(QToolButton::MenuButtonPopup);
    m_btnAddFile->setToolTip(formText("Add file data source"));
    m_btnAddFile->setText(formText("Add File"));
    QToolButton* addDb = button("btnAddDbDataSource");
    addDb->setIcon(QIcon(QStringLiteral(":/Icons/Common/db_connect_32.png")));
    addDb->setToolTip(formText("Add database data source"));
    addDb->setText(formText("Connect Database"));
    m_btnAddArcGIS = button("btnAddArcGISDataSource");
    m_btnAddArcGIS->setIcon(QIcon(QStringLiteral(":/Icons/Common/arcgis_32.png")));
    m_btnAddArcGIS->setToolTip(formText("Add ArcGIS data source"));
    m_btnAddArcGIS->setText(QStringLiteral("..."));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    buttonRow->addWidget(line);
    QToolButton* configure = button("btnConfigureDs");
    QToolButton* refresh = button("btnRefreshDs");
    QToolButton* remove = button("btnRemoveDs");
    QToolButton* reconnect = button("btnReconnect");
    QToolButton* baseLayers = button("btnBaseLayerManagement");
    baseLayers->setCheckable(true);
    buttonRow->addStretch();
    QToolButton* deleteFeatures = button("btnDeleteDsFeatures");
    QToolButton* selectFeatures = button("btnSelectDsFeatures");
    layout->addLayout(buttonRow);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeDataSources"));
    m_tree->setSortingEnabled(true);
    m_tree->setColumnCount(4);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_tree);
    updateHeaderLabels();

    auto* treeRow = new QHBoxLayout;
    treeRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    layout->addLayout(treeRow);
    std::swap(buttonRow, treeRow);
    QToolButton* expand = button("btnExpandAll");
    QToolButton* collapse = button("btnCollapseAll");
    std::swap(buttonRow, treeRow);
    treeRow->addStretch();
    m_btnShowHideDetails = new QPushButton(formText("Hide Details"), this);
    m_btnShowHideDetails->setObjectName(QStringLiteral("btnShowHideDetails"));
    treeRow->addWidget(m_btnShowHideDetails);

    m_details = new QGroupBox(formText("Data Source Details"), this);
    m_details->setObjectName(QStringLiteral("groupDataSourceDetails"));
    auto* grid = new QGridLayout(m_details);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const std::pair<const char*, const char*> rows[] = {
        {"Name", "Name:"},       {"Description", "Description:"}, {"SourceType", "Source type:"},
        {"ConnectionString", "Connection string:"}, {"CoordSys", "Coordinate system:"},
        {"DateLoaded", "Date loaded:"}};
    QList<QWidget*> edits;
    for (int row = 0; row < 6; ++row) {
        auto* label = new QLabel(formText(rows[row].second), m_details);
        label->setObjectName(QStringLiteral("label") + QLatin1String(rows[row].first));
        auto* edit = new ExtendedLineEdit(m_details);
        edit->setObjectName(QStringLiteral("edit") + QLatin1String(rows[row].first));
        edit->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        m_detailFields.push_back(new MultiStringValue(edit, this));
        edits.append(edit);
    }
    layout->addWidget(m_details);

    QWidget* order[] = {m_comboGroupBy, m_comboShowStatus, m_btnAddFile, addDb, configure, refresh,
                        selectFeatures, deleteFeatures, remove, m_tree};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : edits) {
        setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_btnShowHideDetails);

    configure->setDefaultAction(makeAction("CONFIGURE", "Configure...", "Configure data source",
                                           ":/Icons/Common/configureDataSource_32.png"));
    connect(findChild<QAction*>(QStringLiteral("CONFIGURE")), &QAction::triggered, this,
            &DataSourceExplorer::onConfigureDataSourcesAction);
    refresh->setDefaultAction(
        makeAction("REFRESH", "Refresh...", "Refresh data source", ":/Icons/Common/refresh_32.png"));
    connect(refresh->defaultAction(), &QAction::triggered, this,
            QOverload<>::of(&DataSourceExplorer::onRefreshDataSourcesAction));
    QAction* retranslate =
        makeAction("RETRANSLATE", "Reimport...", "Reimport data source", ":/Icons/Common/reimport_32.png");
    connect(retranslate, &QAction::triggered, this, &DataSourceExplorer::onRetranslateDataSourcesAction);
    QAction* rename = makeAction("RENAME", "Rename", "Rename data source", ":/Icons/Common/rename_32.png");
    connect(rename, &QAction::triggered, this, &DataSourceExplorer::onRenameDataSourcesAction);
    selectFeatures->setDefaultAction(makeAction("SELECT_FEATURES", "Select Features", "Select data source features",
                                                ":/Icons/Common/select_features_32.png"));
    connect(selectFeatures->defaultAction(), &QAction::triggered, this, &DataSourceExplorer::onSelectFeaturesAction);
    deleteFeatures->setDefaultAction(makeAction("DELETE_FEATURES", "Delete Features", "Delete data source features",
                                                ":/Icons/Common/delete_features_32.png"));
    connect(deleteFeatures->defaultAction(), &QAction::triggered, this, &DataSourceExplorer::onDeleteFeaturesAction);
    QAction* removeAction = makeAction("REMOVE", "Remove", "Remove data source", ":/Icons/Common/delete_32.png");
    remove->setDefaultAction(removeAction);
    connect(removeAction, &QAction::triggered, this, &DataSourceExplorer::onRemoveDataSourcesAction);
    removeAction->setShortcut(QKeySequence(Qt::Key_Delete));
    removeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(removeAction);
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* mainWindow = app ? app->MainWindow() : nullptr;
    if (QAction* baseLayerAction = mainWindow ? mainWindow->BaseLayerManagerAction() : nullptr) {
        baseLayers->setDefaultAction(baseLayerAction);
        connect(baseLayerAction, &QAction::triggered, this, &DataSourceExplorer::onBaseLayerManagementAction);
    }
    reconnect->setDefaultAction(makeAction("RECONNECT_ACTION", "Reconnect...", "Manage paths of file data sources",
                                           ":/Icons/Import/ConnectFeatures_32x32.png"));
    connect(reconnect->defaultAction(), &QAction::triggered, this, &DataSourceExplorer::onReconnectAction);
    QAction* tooltip = makeAction("TOOLTIP", "Set Default Tooltip...", "Edit data source tooltips", nullptr);
    connect(tooltip, &QAction::triggered, this, &DataSourceExplorer::onTooltipAction);
    expand->setDefaultAction(makeAction("EXPAND_ALL", "Expand All", nullptr, ":/Icons/Common/expand_all_32.png"));
    connect(expand->defaultAction(), &QAction::triggered, this, &DataSourceExplorer::expandAll);
    collapse->setDefaultAction(
        makeAction("COLLAPSE_ALL", "Collapse All", nullptr, ":/Icons/Common/collapse_all_32.png"));
    connect(collapse->defaultAction(), &QAction::triggered, this, &DataSourceExplorer::collapseAll);

    m_contextMenu = new DataSourceExplorerMenu(this);
    m_contextMenu->addActions({findChild<QAction*>(QStringLiteral("CONFIGURE")), refresh->defaultAction(),
                               retranslate, removeAction, rename, reconnect->defaultAction(), tooltip});
    m_contextMenu->addSeparator();
    m_contextMenu->addActions({deleteFeatures->defaultAction(), selectFeatures->defaultAction()});
    m_contextMenu->addSeparator();
    m_contextMenu->addActions({expand->defaultAction(), collapse->defaultAction()});
    QSettings* settings = app ? app->UserSettings() : nullptr;
    const QString folderKey = QString::fromLatin1(TranslationUtils::GetTranslationFolderRegistryKey());
    if (settings && settings->value(folderKey, false).toBool()) {
        QAction* folder = makeAction("TRANSLATION_FOLDER", "Show Translation Folder",
                                     "Open data source's translation folder", nullptr);
        connect(folder, &QAction::triggered, this, &DataSourceExplorer::onShowTranslationFolderAction);
        m_contextMenu->addSeparator();
        m_contextMenu->addAction(folder);
    }
    m_emptyAreaMenu = new DataSourceExplorerMenu(this);
    m_emptyAreaMenu->addActions({expand->defaultAction(), collapse->defaultAction()});
    buildAddFileMenu();
}

QAction* DataSourceExplorer::makeAction(const char* id, const char* text, const char* tooltip, const char* icon)
{
    auto* action = new QAction(tr(text), this);
    action->setObjectName(QString::fromLatin1(id));
    if (tooltip)
        action->setToolTip(tr(tooltip));
    if (icon)
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    action->setIconVisibleInMenu(true);
    return action;
}

void DataSourceExplorer::buildAddFileMenu()
{
    m_addFileMenu = new DataSourceExplorerMenu(this);
    m_btnAddFile->setMenu(m_addFileMenu);
    QMap<QString, std::shared_ptr<api::IDataProvider>> byName;
    for (const std::shared_ptr<api::IDataProvider>& provider : api::DataProviderRegistry::Instance().Providers()) {
        bool hasExtension = false;
        provider->getExtensions([&hasExtension](const wchar_t*) {
            hasExtension = true;
            return false;
        });
        const QString name = QString::fromStdWString(provider->getFriendlyName());
        if (hasExtension && !name.isEmpty())
            byName.insert(name, provider);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        auto* action = new QAction(it.key(), this);
        applyAddFileLook(action, *it.value());
        m_addFileActions.insert(action, it.value());
        m_addFileMenu->addAction(action);
    }
}

void DataSourceExplorer::applyAddFileLook(QAction* action, const api::IDataProvider& provider)
{
    action->setIcon(QIcon(provider.isCloudDataProvider() ? QStringLiteral(":/Icons/Common/AddFiles_cloud_32.png")
                                                         : QStringLiteral(":/Icons/Common/AddFiles_local_32.png")));
    const QString tooltip = QString::fromStdWString(provider.getTooltip());
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
}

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

QString DataSourceExplorer::maskPassword(const std::wstring& connectionString)
{
    QStringList parts = QString::fromStdWString(connectionString).split(QLatin1Char(';'));
    for (QString& part : parts) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = part.left(equals);
        if (key.trimmed().compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0)
            continue;
        const int length = part.mid(equals + 1).trimmed().size();
        part = key + QLatin1Char('=') + QString(std::max(1, length), QLatin1Char('*'));
    }
    return parts.join(QLatin1Char(';'));
}

QString DataSourceExplorer::dateText(const wchar_t* isoDateTime)
{
    if (!isoDateTime)
        return QString();
    const QDateTime time = QDateTime::fromString(QString::fromWCharArray(isoDateTime), Qt::ISODate);
    return time.isValid() ? time.date().toString(Qt::TextDate) : QString();
}

QString DataSourceExplorer::statusText(const std::shared_ptr<api::DataImportConfig>& config) const
{
    // No source here is translated in the cloud, so the job states never apply.
    if (config->hasBeenImported())
        return tr("Imported");
    if (config->isComplete())
        return tr("Configured");
    return tr("Not Configured");
}

QString DataSourceExplorer::featureTypeText(const std::shared_ptr<api::DataImportConfig>& config) const
{
    if (config->targetClassName.empty())
        return tr("<No Feature Type>");
    const Database* db = m_model ? m_model->Db() : nullptr;
    const SchemaInfo* schema = db ? db->GetSchemaInfo() : nullptr;
    const std::wstring shown = schema ? schema->displayName(config->targetClassName) : config->targetClassName;
    return SchemaTranslator::Translate(shown.c_str());
}

QString DataSourceExplorer::coordinateSystemText(const std::shared_ptr<api::DataImportConfig>& config) const
{
    if (!config->srcCS)
        return tr("N/A");
    return tr("%1 (%2)").arg(QString::fromStdWString(SRSUtils::GetAbbreviation(config->srcCS)),
                             QString::fromStdWString(SRSUtils::GetDescription(config->srcCS)));
}

bool DataSourceExplorer::passesStatusFilter(const std::shared_ptr<api::DataImportConfig>& config) const
{
    if (m_statusFilter == All)
        return true;
    if (config->hasBeenImported())
        return m_statusFilter == Imported;
    if (config->isComplete())
        return m_statusFilter == Configured || m_statusFilter == NotImported;
    return m_statusFilter == NotConfigured || m_statusFilter == NotImported;
}

void DataSourceExplorer::selectDataSources(const QSet<qint64>& ids)
{
    for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
        it.key()->setSelected(it.value() && ids.contains(it.value()->id()));
}

QList<QTreeWidgetItem*> DataSourceExplorer::SelectedItems() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        if (item->childCount() == 0) {
            items.append(item);
            continue;
        }
        for (int i = 0; i < item->childCount(); ++i)
            items.append(item->child(i));
    }
    return items;
}

QList<QTreeWidgetItem*> DataSourceExplorer::selectedConfigItems() const
{
    QList<QTreeWidgetItem*> result;
    for (QTreeWidgetItem* item : SelectedItems())
        if (item->type() != GroupItemType && !result.contains(item))
            result.append(item);
    return result;
}

std::vector<std::shared_ptr<api::DataImportConfig>> DataSourceExplorer::selectedConfigs() const
{
    std::vector<std::shared_ptr<api::DataImportConfig>> configs;
    for (QTreeWidgetItem* item : selectedConfigItems())
        if (m_itemConfigs.contains(item))
            configs.push_back(m_itemConfigs.value(item));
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
    // A refresh into a model with neither a boundary nor features yet frames
    // the data it brings; later refreshes leave the camera where the user put it.
    const bool noBoundary = kind == Refresh && !model->getBoundary() && model->getExtent().isEmpty();
    const char* undoText = kind == Refresh          ? "Refresh data source(s)"
                           : kind == RemoveFeatures ? "Remove feature(s)"
                                                    : "Remove data source(s)";
    const QString progressText = kind == Refresh          ? tr("Refreshing...")
                                 : kind == RemoveFeatures ? tr("Deleting Features...")
                                                          : tr("Removing...");

    // Only the per-source calls run on the task; the rest stays here.
    ExplorerRunResult run;
    const std::shared_ptr<ITopologyUpdater> topology = ITopologyUpdater::Create(db, BBox2d());
    const bool tessalyMode = model->isTessalyMode();
    const auto perSource = [&run, &configs, kind, db, &topology, tessalyMode] {
        QElapsedTimer timer;
        timer.start();
        Progress progress(L"Processing Data Sources", configs.size(), true, true);
        for (const std::shared_ptr<api::DataImportConfig>& config : configs) {
            if (!config)
                continue;
            BBox2d extent;
            uint64_t added = 0, updated = 0, removed = 0;
            try {
                const ExplorerTopologyAttachment attached(*config, topology);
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
                // Tessaly mode keeps railways in the road topology too.
                const ClassType type = db->GetClassType(config->targetClassName);
                if (type == ClassType_Road || (tessalyMode && type == ClassType_Railway))
                    run.roadExtent.extend(extent);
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

    // After an exception the sources done before it are still changed: they
    // are announced, purged and get their undo step like any other, so no
    // change is left outside the undo history; only the road rebuild waits.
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
    // One topology rebuild for all the roads the run imported; the roads it
    // touched (junctions rebuilt, arms cut) are generated again in its extent.
    if (topology && !run.failed && !run.roadExtent.isEmpty()) {
        const std::set<ClassFeatureID> touched = topology->update();
        IPrimitiveScheduler::FlushModelPrimitives();
        if (auto roadsApp = DynamicServiceManager::getService<IRoadsAppServices>()) {
            roadsApp->collectChangedRegions(touched, run.classExtents, run.roadExtent);
        } else {
            for (const ClassFeatureID& id : touched) {
                std::vector<BBox2d>& extents = run.classExtents[id.classID];
                if (extents.empty() || !(extents.back() == run.roadExtent))
                    extents.push_back(run.roadExtent);
            }
        }
    }
    model->dataSourceChanged.emit(true);
    if (!skipUndoCheckpoint && document)
        document->UndoCheckpoint(QString::fromLatin1(undoText), UndoType_Default);

    if (explorerHasTerrainSurface(db) != hadSurface)
        model->Generate(nullptr, false, noBoundary, false, false);
    else if (!run.classExtents.empty())
        model->Generate(&run.classExtents, false, noBoundary, true, false);
    if (!run.changedClasses.empty() && document)
        if (const std::shared_ptr<SelectionSet> selection = document->GetSelectionSet())
            selection->clear(-1);
    return run.error;
}

int DataSourceExplorer::onConfigureDataSourcesAction()
{
    if (!ensureConnectionCredentials())
        return -1;
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    DsConfigList ready, missing, reimport;
    partitionConfigItems(
        items,
        [&ready](std::shared_ptr<api::DataImportConfig> config) {
            ready.push_back(std::move(config));
            return true;
        },
        &missing, &reimport);
    warnMissingSourceFiles(missing);
    if (!reimport.empty())
        warnReimportRequired();
    // Only the user's command counts: a drop or the end of placing runs it too.
    if (sender() && sender()->objectName() == QLatin1String("CONFIGURE"))
        logCommandUsage(L"Config", false, items.size());
    return configureDataSources(ready);
}

int DataSourceExplorer::configureDataSources(const DsConfigList& ready)
{
    if (ready.empty() || !m_model)
        return -1;
    KvonApplication* app = KvonApplication::Instance();
    QWidget* parent = app && app->MainWindow() ? static_cast<QWidget*>(app->MainWindow()) : this;
    int result = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A server's source is read while Cancel is offered; after a cancel
        // the others wait no more, and the dialog opens without their fields.
        api::ServerWorker worker;
        for (const std::shared_ptr<api::DataImportConfig>& config : ready) {
            const auto* features = dynamic_cast<const api::FdoDataImportConfig*>(config.get());
            fdo::ServerConnection server;
            if (!features || !features->sourceConnection(server)) {
                config->initializeForUI();
                continue;
            }
            ConnectionWidget::WaitOnServer(parent, worker, tr("Data Source"),
                                           tr("Reading %1...").arg(QString::fromStdWString(config->name)), [&] {
                                               config->initializeForUI(&worker);
                                               return true;
                                           });
            if (worker.cancelled())
                break;
        }
        DataSourceConfigurationDlg dialog(parent);
        dialog.setImportConfigs(&ready);
        QApplication::restoreOverrideCursor();
        result = dialog.exec();
    }
    // Placing keeps the edits unsaved in the objects until the dialog, opened
    // again when the tool is done, ends.
    if (result == 4) {
        startPlacing(ready);
        return result;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (result == 1 || result == 2) {
        bool saved = false;
        for (const std::shared_ptr<api::DataImportConfig>& config : ready)
            saved = config->save(false) || saved;
        if (saved)
            m_model->dataSourceChanged.emit(true);
        KvonDocument* document = app ? app->ActiveDocument() : nullptr;
        if (saved && result == 1 && document && document->Model() == m_model)
            document->UndoCheckpoint(QStringLiteral("Configure data source(s)"), UndoType_Default);
    } else {
        // The edits went into the listed objects only: read the stored ones again.
        rebuildTree(false);
    }
    QApplication::restoreOverrideCursor();
    if (result == 2) {
        QSet<qint64> ids;
        for (const std::shared_ptr<api::DataImportConfig>& config : ready)
            ids.insert(config->id());
        rebuildTree(false);
        selectDataSources(ids);
        onRefreshDataSourcesAction(false);
    }
    return result;
}

void DataSourceExplorer::startPlacing(const DsConfigList& configs)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || view->Model() != m_model || !view->GetToolManager()) {
        // No view to place in: nothing is placed and the edits stay unsaved.
        rebuildTree(false);
        return;
    }
    setEnabled(false);
    m_uiLock->lock();
    m_placingConfigs = configs;
    m_placingView = view;
    m_placingTool->setConfigs(configs);
    view->GetToolManager()->PushTool(m_placingTool, false);
    view->setFocus();
}

DsConfigList DataSourceExplorer::endPlacing()
{
    // Wherever it lies on the stack: another tool may have been pushed on it.
    if (m_placingView && m_placingView->GetToolManager())
        m_placingView->GetToolManager()->RemoveTool(m_placingTool);
    m_placingView.clear();
    m_uiLock->unlock();
    setEnabled(true);
    DsConfigList configs;
    configs.swap(m_placingConfigs);
    return configs;
}

void DataSourceExplorer::onPlacingFinished(Tool*)
{
    const DsConfigList placed = endPlacing();
    configureDataSources(placed);
}

void DataSourceExplorer::onPlacingCanceled()
{
    const DsConfigList placed = endPlacing();
    configureDataSources(placed);
}

void DataSourceExplorer::onDataResourcesChanged(std::set<std::wstring> dataSourceGuids)
{
    QSet<qint64> ids;
    for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
        if (it.value() && dataSourceGuids.count(it.value()->guid()))
            ids.insert(it.value()->id());
    if (ids.isEmpty())
        return;
    selectDataSources(ids);
    onRefreshDataSourcesAction(true);
}

void DataSourceExplorer::onDocumentActivated(KvonView* pDoc)
{
    if (pDoc == m_view.data() && (!pDoc || pDoc->Model() == m_model.data()))
        return;
    m_firstPopulate = true;
    bindView(pDoc, pDoc ? pDoc->Model() : nullptr);
}

void DataSourceExplorer::onDocumentClosed(KvonDocument* pDoc)
{
    if (pDoc && m_model && pDoc->Model() == m_model)
        bindView(nullptr, nullptr);
}

void DataSourceExplorer::bindView(KvonView* view, KvonModel* model)
{
    // Placing ends with the model it places in; its edits were never saved.
    if (!m_placingConfigs.empty() && model != m_model)
        endPlacing();
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    if (m_view && m_view->Document())
        disconnect(this, &DataSourceExplorer::featureClassesChanged, m_view->Document(), nullptr);
    m_view = view;
    m_model = model;
    // Sources are saved on worker threads too: the signal is queued then.
    if (m_model) {
        connect(m_model, &KvonModel::DataSourceChanged, this, &DataSourceExplorer::onDataSourceChanged);
        connect(m_model, &KvonModel::DataResourcesChanged, this, &DataSourceExplorer::onDataResourcesChanged);
    }
    if (m_view && m_view->Document())
        connect(this, &DataSourceExplorer::featureClassesChanged, m_view->Document(), &KvonDocument::FeaturesChanged);
    // The translation jobs are followed only while a model is bound.
    if (TranslationManager* translation = TranslationManager::instance()) {
        disconnect(translation, nullptr, this, nullptr);
        if (m_view && m_model) {
            connect(translation, &TranslationManager::jobStateChanged, this,
                    &DataSourceExplorer::onTranslationJobStateChanged);
            connect(translation, &TranslationManager::jobFinished, this, &DataSourceExplorer::onTranslationJobFinished);
            connect(translation, &TranslationManager::jobErrorMessageUpdated, this,
                    &DataSourceExplorer::onJobErrorMessageUpdated);
        }
    }
    onDocumentModified();
}

void DataSourceExplorer::onTranslationJobStateChanged(QString, kvon::JobState)
{
    rebuildTree(false);
}

void DataSourceExplorer::onTranslationJobFinished(QString jobId, kvon::JobState state)
{
    const auto pending = m_jobDataSources.find(jobId);
    if (pending == m_jobDataSources.end()) {
        // A first cloud import ended: its features are a step of their own.
        if (m_view && m_view->Document())
            m_view->Document()->UndoCheckpoint(QStringLiteral("Finish cloud translation"), UndoType_Default);
        return;
    }
    const std::set<std::wstring> guids(pending.value().cbegin(), pending.value().cend());
    m_jobDataSources.erase(pending);
    if (state != JobState::Finished)
        return;
    QList<std::shared_ptr<api::DataImportConfig>> configs;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(*it);
        if (config && guids.count(config->guid()))
            configs.append(config);
    }
    if (!configs.isEmpty())
        operateOnConfigs(Refresh, configs, false);
}

void DataSourceExplorer::onJobErrorMessageUpdated(QString jobId)
{
    if (!m_view || !m_model)
        return;
    // The status column stands for each row's status widget.
    if (jobId.isEmpty()) {
        for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
            updateConfigItem(it.key());
        return;
    }
    std::shared_ptr<api::DataImportConfig> carrier;
    m_model->getDataImportConfigs([&carrier, &jobId](std::shared_ptr<api::DataImportConfig> config) {
        if (config && QString::fromStdWString(config->getJobId()) == jobId)
            carrier = config;
        return !carrier;
    });
    if (!carrier)
        return;
    for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
        if (it.value() && it.value()->guid() == carrier->guid()) {
            updateConfigItem(it.key());
            return;
        }
}

void DataSourceExplorer::onDocumentModified()
{
    m_itemConfigs.clear();
    m_tree->clear();
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    populateTree();
    refreshTree(true);
    m_tree->expandAll();
    onTreeSelectionChanged();
    QApplication::restoreOverrideCursor();
}

void DataSourceExplorer::onDataSourceChanged()
{
    rebuildTree(false);
}

void DataSourceExplorer::populateTree()
{
    m_sortColumn = m_tree->sortColumn();
    m_itemConfigs.clear();
    m_tree->clear();
    if (!m_model)
        return;
    std::vector<std::shared_ptr<api::DataImportConfig>> configs;
    m_model->getDataImportConfigs([&configs](std::shared_ptr<api::DataImportConfig> config) {
        if (config)
            configs.push_back(std::move(config));
        return true;
    });
    if (m_firstPopulate && !configs.empty()) {
        m_firstPopulate = false;
        m_columnWidths.clear();
    } else {
        for (int column = 0; column < 4; ++column)
            m_columnWidths[column] = m_tree->columnWidth(column);
    }
    for (const std::shared_ptr<api::DataImportConfig>& config : configs)
        addConfigItem(config);
}

void DataSourceExplorer::refreshTree(bool setHeaderLabels)
{
    m_tree->setSortingEnabled(false);
    if (setHeaderLabels)
        updateHeaderLabels();
    for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it) {
        QTreeWidgetItem* item = it.key();
        if (QTreeWidgetItem* parent = item->parent())
            parent->removeChild(item);
        groupItemFor(it.value())->addChild(item);
        item->setHidden(!passesStatusFilter(it.value()));
        updateConfigItem(item);
    }
    QList<QTreeWidgetItem*> empty;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        if (group->childCount() == 0) {
            empty.append(group);
            continue;
        }
        group->setExpanded(true);
        bool allHidden = true;
        for (int c = 0; c < group->childCount(); ++c)
            allHidden = allHidden && group->child(c)->isHidden();
        group->setHidden(allHidden);
    }
    qDeleteAll(empty);
    for (int column = 0; column < 4; ++column) {
        if (m_columnWidths.isEmpty())
            m_tree->resizeColumnToContents(column);
        else
            m_tree->setColumnWidth(column, m_columnWidths.value(column));
    }
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->sortByColumn(m_sortColumn, Qt::AscendingOrder);
}

void DataSourceExplorer::rebuildTree(bool setHeaderLabels)
{
    std::set<std::wstring> selected;
    for (QTreeWidgetItem* item : SelectedItems())
        if (m_itemConfigs.contains(item))
            selected.insert(m_itemConfigs.value(item)->guid());
    QMap<QString, std::pair<bool, int>> groups;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        groups.insert(group->text(0), {group->isExpanded(), group->childCount()});
    }
    std::set<std::wstring> old;
    for (const std::shared_ptr<api::DataImportConfig>& config : m_itemConfigs)
        old.insert(config->guid());

    populateTree();
    refreshTree(setHeaderLabels);

    std::set<std::wstring> added;
    for (const std::shared_ptr<api::DataImportConfig>& config : m_itemConfigs)
        if (!old.count(config->guid()))
            added.insert(config->guid());
    if (!added.empty())
        selected = added;
    {
        const QSignalBlocker blocker(m_tree);
        for (auto it = m_itemConfigs.cbegin(); it != m_itemConfigs.cend(); ++it)
            it.key()->setSelected(selected.count(it.value()->guid()) > 0);
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        const auto noted = groups.find(group->text(0));
        group->setExpanded(noted == groups.end() || noted->first || group->childCount() > noted->second);
    }
    onTreeSelectionChanged();
}

void DataSourceExplorer::updateHeaderLabels()
{
    m_tree->setHeaderLabels({tr("Name"), m_groupBy == FeatureType ? tr("Source Type") : tr("Feature Type"),
                             tr("Status"), tr("Date Loaded")});
    m_tree->sortByColumn(0, Qt::AscendingOrder);
}

void DataSourceExplorer::onGroupByIndexChanged(int index)
{
    applyGroupBy(m_comboGroupBy->itemData(index).toInt());
}

void DataSourceExplorer::onShowStatusIndexChanged(int index)
{
    applyStatusFilter(m_comboShowStatus->itemData(index).toInt());
}

void DataSourceExplorer::applyGroupBy(int value)
{
    m_groupBy = value;
    rebuildTree(true);
    logPanelUsage(L"Pravo.GroupedBy", value == FeatureType ? L"FeatureType" : L"SourceType");
}

void DataSourceExplorer::applyStatusFilter(int value)
{
    m_statusFilter = value;
    rebuildTree(true);
    static const wchar_t* const names[] = {L"All",      L"Configured", L"NotConfigured", L"Imported",
                                           L"NotImported", L"InProgress", L"Problems"};
    logPanelUsage(L"Pravo.FilteredBy", value >= 0 && value <= Problems ? names[value] : L"");
}

void DataSourceExplorer::logPanelUsage(const wchar_t* key, const wchar_t* value)
{
    Analytics::Waypoint waypoint(L"Pravo.DataSourcePanel", L"Pravo.DataSource");
    waypoint.addAttribute(key, value);
    Analytics::WaypointReached(waypoint);
}

QTreeWidgetItem* DataSourceExplorer::addConfigItem(const std::shared_ptr<api::DataImportConfig>& config)
{
    const QSignalBlocker blocker(m_tree);
    auto* item = new DataSourceTreeConfigItem(config->id());
    for (int column = 1; column < 4; ++column)
        item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    m_itemConfigs.insert(item, config);
    return item;
}

QTreeWidgetItem* DataSourceExplorer::groupItemFor(const std::shared_ptr<api::DataImportConfig>& config)
{
    const QString key = m_groupBy == FeatureType
                            ? featureTypeText(config)
                            : QCoreApplication::translate("DataImportConfig", config->sourceTypeName().c_str());
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !group; ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (item->type() == GroupItemType && item->text(0) == key)
            group = item;
    }
    if (!group) {
        group = new QTreeWidgetItem(QStringList{key}, GroupItemType);
        group->setIcon(0, QIcon(QStringLiteral(":/Icons/Common/folder.ico")));
        m_tree->addTopLevelItem(group);
        group->setExpanded(true);
    }
    group->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    group->setHidden(false);
    return group;
}

void DataSourceExplorer::updateConfigItem(QTreeWidgetItem* item)
{
    const QSignalBlocker blocker(m_tree);
    const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(item);
    if (!config)
        return;
    item->setText(0, config->name.empty() ? maskPassword(config->connectionString)
                                          : QString::fromStdWString(config->name));
    item->setText(1, m_groupBy != FeatureType
                         ? featureTypeText(config)
                         : QCoreApplication::translate("DataImportConfig", config->sourceTypeName().c_str()));
    item->setText(2, statusText(config));
    item->setText(3, dateText(config->getDateOfImport()));
    item->setIcon(0, QIcon(QStringLiteral(":/Icons/Common/file_based_fdo_connected.ico")));
}

void DataSourceExplorer::updateDetails(const QList<QTreeWidgetItem*>& items)
{
    for (MultiStringValue* field : m_detailFields)
        field->reset();
    for (QTreeWidgetItem* item : items) {
        const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(item);
        if (!config)
            continue;
        const QString values[] = {
            QString::fromStdWString(config->name),
            QString::fromStdWString(config->description),
            QCoreApplication::translate("DataImportConfig", config->sourceTypeName().c_str()),
            maskPassword(config->connectionString),
            coordinateSystemText(config),
            dateText(config->getDateOfImport())};
        for (size_t i = 0; i < m_detailFields.size(); ++i)
            m_detailFields[i]->setReadOnly(values[i].toStdWString().c_str());
    }
}

void DataSourceExplorer::onTreeSelectionChanged()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    bool complete = !items.isEmpty(), available = complete, fileBased = complete, hasClass = complete,
         tooltipClass = complete;
    const Database* db = m_model ? m_model->Db() : nullptr;
    for (QTreeWidgetItem* item : items) {
        const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(item);
        if (!config)
            continue;
        complete = complete && config->isComplete();
        available = available && config->sourceAvailable();
        fileBased = fileBased && config->isFileBased();
        hasClass = hasClass && !config->targetClassName.empty();
        const int type = db && !config->targetClassName.empty() ? db->GetClassType(config->targetClassName) : -1;
        // Feature classes take a tooltip; the unlisted types and design geometry do not.
        const bool unlisted = type == ClassType_Unlisted211 || type == ClassType_Unlisted212
                              || type == ClassType_Unlisted215 || type == ClassType_Unlisted217;
        tooltipClass = tooltipClass
                       && ((type >= ClassType_FeatureRangeFirst && type <= ClassType_FeatureRangeLast && !unlisted)
                           || type == ClassType_DrainageBasin || type == ClassType_BuildingPad);
    }
    const auto enable = [this](const char* id, bool on) {
        if (QAction* action = findChild<QAction*>(QString::fromLatin1(id)))
            action->setEnabled(on);
    };
    enable("REMOVE", !items.isEmpty());
    enable("RENAME", items.size() == 1);
    enable("CONFIGURE", !items.isEmpty());
    enable("REFRESH", complete && available);
    // Only sources translated in the cloud can be imported anew.
    enable("RETRANSLATE", TranslationUtils::IsRetranslateEnabled(selectedConfigs()));
    enable("DELETE_FEATURES", complete);
    enable("SELECT_FEATURES", complete);
    enable("RECONNECT_ACTION", fileBased);
    enable("TOOLTIP", hasClass && tooltipClass);
    updateDetails(items);
}

void DataSourceExplorer::onItemChanged(QTreeWidgetItem* pItem, int column)
{
    if (pItem && pItem->type() == ConfigItemType && column == 0 && m_itemConfigs.contains(pItem))
        Q_EMIT dataSourceRenamed(m_itemConfigs.value(pItem), pItem->text(0));
}

void DataSourceExplorer::onContextMenuRequested(const QPoint& pos)
{
    if (m_tree->itemAt(pos)) {
        if (!selectedConfigItems().isEmpty())
            m_contextMenu->exec(m_tree->viewport()->mapToGlobal(pos));
        return;
    }
    m_emptyAreaMenu->exec(m_tree->viewport()->mapToGlobal(pos));
}

void DataSourceExplorer::onShowHideDetailsClicked()
{
    m_details->setVisible(!m_detailsVisible);
    m_btnShowHideDetails->setText(m_detailsVisible ? tr("Show Details") : tr("Hide Details"));
    m_detailsVisible = !m_detailsVisible;
    logPanelUsage(L"Pravo.DataSourceDetails", m_detailsVisible ? L"Show" : L"Hide");
}

void DataSourceExplorer::expandAll()
{
    m_tree->expandAll();
    logPanelUsage(L"Pravo.TreeView", L"ExpandAll");
}

void DataSourceExplorer::collapseAll()
{
    m_tree->collapseAll();
    logPanelUsage(L"Pravo.TreeView", L"CollapseAll");
}

void DataSourceExplorer::onDataTranslationPerfsChanged(bool)
{
    // Cloud providers change their look with the cloud translation setting.
    for (auto it = m_addFileActions.cbegin(); it != m_addFileActions.cend(); ++it)
        applyAddFileLook(it.key(), *it.value());
}

void DataSourceExplorer::CheckTranslationService()
{
    showDataImportServiceNotice();
}

void DataSourceExplorer::hideEvent(QHideEvent* event)
{
    // Connections to source files nothing uses are released while hidden.
    Database::CloseAllFreeConnections(nullptr);
    QWidget::hideEvent(event);
}

void DataSourceExplorer::onBaseLayerManagementAction()
{
    m_tree->setEnabled(false);
    m_tree->setEnabled(true);
}

void DataSourceExplorer::onRenameDataSourcesAction()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    if (items.size() != 1)
        return;
    m_tree->editItem(items.front(), 0);
    logCommandUsage(L"Rename", false, 1);
}

void DataSourceExplorer::onDataSourceRenamed(std::shared_ptr<api::DataImportConfig> config, QString name)
{
    if (!config || !m_model || name.toStdWString() == config->name)
        return;
    config->name = name.toStdWString();
    config->save(true);
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (document && document->Model() == m_model)
        document->UndoCheckpoint(QStringLiteral("Rename data source"), UndoType_Default);
}

void DataSourceExplorer::logCommandUsage(const wchar_t* command, bool fromToolBar, int selectionCount)
{
    Analytics::Waypoint waypoint(L"Pravo.DataSourcePanel",
                                 fromToolBar ? L"Pravo.Command.Toolbar" : L"Pravo.Command.ContextMenu");
    waypoint.addAttribute(L"Pravo.CommandName", command);
    waypoint.addAttribute(L"Pravo.SelectionCount", selectionCount);
    Analytics::WaypointReached(waypoint);
}

bool DataSourceExplorer::invokedByButton(const char* buttonName) const
{
    const QToolButton* button = DsExplorerToolButton::clicking;
    return button && button->parent() == this && button->objectName() == QLatin1String(buttonName);
}

} // namespace kvon
