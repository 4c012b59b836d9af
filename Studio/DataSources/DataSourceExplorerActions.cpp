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

// A source that can be translated both in the cloud and locally needs its
// translation data before it can be configured or refreshed. No provider
// here translates in the cloud, so no source needs that.
bool dsNeedsReimport(const api::DataImportConfig&)
{
    return false;
}

} // namespace

void DataSourceExplorer::partitionConfigItems(
    const QList<QTreeWidgetItem*>& items, const std::function<bool(std::shared_ptr<api::DataImportConfig>)>& usable,
    DsConfigList* unavailable, DsConfigList* reimport) const
{
    for (QTreeWidgetItem* item : items) {
        const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(item);
        if (!config)
            continue;
        if (unavailable && !config->sourceAvailable())
            unavailable->push_back(config);
        else if (reimport && dsNeedsReimport(*config))
            reimport->push_back(config);
        else if (usable)
            usable(config);
    }
}

void DataSourceExplorer::warnReimportRequired()
{
    KvonApplication* app = KvonApplication::Instance();
    QWidget* parent = app && app->MainWindow() ? static_cast<QWidget*>(app->MainWindow()) : this;
    QMessageBox::warning(parent, tr("Data Import"),
                         tr("We encountered a problem loading your file, please reimport to proceed."),
                         QMessageBox::Ok);
}

bool DataSourceExplorer::warnMissingSourceFiles(const DsConfigList& missing)
{
    if (missing.empty())
        return false;
    QString text = tr("Source files for the following data are not available:") + QStringLiteral("\n");
    for (const std::shared_ptr<api::DataImportConfig>& config : missing)
        text += QStringLiteral("\n- ") + QString::fromStdWString(config->name);
    text += QStringLiteral("\n\n") + tr("If the files have moved to another location try reconnecting the data sources.");
    KvonApplication* app = KvonApplication::Instance();
    QWidget* parent = app && app->MainWindow() ? static_cast<QWidget*>(app->MainWindow()) : this;
    QMessageBox::warning(parent, tr("Missing data source files"), text, QMessageBox::Ok);
    return true;
}

bool DataSourceExplorer::ensureConnectionCredentials()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    QList<QTreeWidgetItem*> declined;
    {
        // A saved source must not rebuild the tree under the loop's items.
        const QSignalBlocker blocker(m_model.data());
        for (QTreeWidgetItem* item : items) {
            const std::shared_ptr<api::DataImportConfig> config = m_itemConfigs.value(item);
            std::wstring userName;
            if (!config || !config->needsConnectionCredentials(userName))
                continue;
            const QString name = QString::fromStdWString(config->name);
            LoginDialog dialog(this, name, QString::fromStdWString(userName));
            for (;;) {
                if (dialog.exec() != QDialog::Accepted) {
                    declined.append(item);
                    break;
                }
                std::wstring why;
                api::ServerWorker worker;
                const bool accepted = ConnectionWidget::WaitOnServer(
                    this, worker, tr("Data Source Login"), tr("Connecting to %1...").arg(name), [&] {
                        return config->setConnectionCredentials(dialog.userName().toStdWString(),
                                                                dialog.password().toStdWString(), &why, &worker);
                    });
                if (accepted) {
                    config->save(true);
                    break;
                }
                // A cancelled wait is the user's choice, as a cancelled prompt is.
                if (worker.cancelled()) {
                    declined.append(item);
                    break;
                }
                KvonApplication* app = KvonApplication::Instance();
                QMessageBox box(QMessageBox::Critical, tr("Connecting to Data Source Failed"),
                                tr("%1 cannot connect to %2 with the given credentials.")
                                    .arg(app ? app->GetApplicationName() : QCoreApplication::applicationName(), name),
                                QMessageBox::Ok, this);
                // The server's own reason tells a wrong password from a server that is down.
                box.setInformativeText(QString::fromStdWString(why));
                box.exec();
            }
        }
    }
    if (!declined.isEmpty()) {
        {
            const QSignalBlocker blocker(m_tree);
            for (QTreeWidgetItem* item : declined) {
                // A selected group stands for its children: keep the others.
                QTreeWidgetItem* group = item->parent();
                if (group && group->isSelected()) {
                    group->setSelected(false);
                    for (int i = 0; i < group->childCount(); ++i)
                        group->child(i)->setSelected(true);
                }
            }
            for (QTreeWidgetItem* item : declined)
                item->setSelected(false);
        }
        onTreeSelectionChanged();
    }
    return declined.size() < items.size();
}

void DataSourceExplorer::onRefreshDataSourcesAction()
{
    onRefreshDataSourcesAction(false);
}

void DataSourceExplorer::onRefreshDataSourcesAction(bool isRedoOrUndoInProgress)
{
    if (!ensureConnectionCredentials())
        return;
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    QList<std::shared_ptr<api::DataImportConfig>> ready;
    DsConfigList missing, reimport;
    partitionConfigItems(
        items,
        [&ready](std::shared_ptr<api::DataImportConfig> config) {
            ready.append(std::move(config));
            return true;
        },
        &missing, &reimport);
    warnMissingSourceFiles(missing);
    if (!reimport.empty())
        warnReimportRequired();
    logCommandUsage(L"Refresh", invokedByButton("btnRefreshDs"), items.size());
    if (!ready.isEmpty()) {
        const QString error = operateOnConfigs(Refresh, ready, isRedoOrUndoInProgress);
        if (!error.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, tr("Data Source Operation Failure"),
                            tr("Some of the data source operations failed. Please see details and log window for more "
                               "information."),
                            QMessageBox::Ok, this);
            box.setDetailedText(error);
            box.exec();
        } else {
            bool invalidPoints = false;
            QString reasons;
            for (const std::shared_ptr<api::DataImportConfig>& config : ready) {
                invalidPoints = invalidPoints || config->hasInvalidPoints();
                reasons += QString::fromStdWString(config->failedReason());
            }
            if (invalidPoints)
                QMessageBox::warning(
                    this, tr("Data Import Warning"),
                    tr("The data contains points that are not valid in the spatial reference system of the source "
                       "data.\n\nThis usually indicates that the data is either invalid or in another coordinate "
                       "system than the one specified. Using data with invalid coordinates is not recommended and "
                       "may cause unexpected application behavior."),
                    QMessageBox::Ok);
            if (!reasons.isEmpty())
                QMessageBox::warning(this, tr("Data Import Warning"), tr(reasons.toUtf8().constData()),
                                     QMessageBox::Ok);
        }
    }
    Database::CloseAllFreeConnections(nullptr);
}

void DataSourceExplorer::onRetranslateDataSourcesAction()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    logCommandUsage(L"Reimport", false, items.size());
    DsConfigList missing;
    int available = 0;
    for (const std::shared_ptr<api::DataImportConfig>& config : selectedConfigs())
        if (config->sourceAvailable())
            ++available;
        else
            missing.push_back(config);
    if (warnMissingSourceFiles(missing) || available == 0)
        return;
    // A reimport sends the files to the cloud translation again; that
    // service does not exist here.
    QMessageBox::information(this, tr("Data Import"),
                             tr("Reimporting data sources needs the cloud translation service, which is not "
                                "available."));
}

void DataSourceExplorer::onRemoveDataSourcesAction()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    if (items.isEmpty())
        return;
    logCommandUsage(L"Remove", invokedByButton("btnRemoveDs"), items.size());
    if (QMessageBox::question(this, tr("Remove Data Source"),
                              tr("Remove the selected data sources and their associated features?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::No)
        return;
    operateOnSelectedConfigs(Remove);
    onTreeSelectionChanged();
}

void DataSourceExplorer::onDeleteFeaturesAction()
{
    const QList<QTreeWidgetItem*> items = selectedConfigItems();
    if (items.isEmpty())
        return;
    // Taken now: the question box may hand the click to another button.
    const bool fromToolBar = invokedByButton("btnDeleteDsFeatures");
    DsConfigList unavailable;
    partitionConfigItems(items, nullptr, &unavailable, nullptr);
    QString question = tr("Delete all features for the selected data sources?");
    if (!unavailable.empty()) {
        QString names;
        for (const std::shared_ptr<api::DataImportConfig>& config : unavailable)
            names += QStringLiteral("\n- ") + QString::fromStdWString(config->name);
        question = tr("Source files for the following data are not available:") + QStringLiteral("\n") + names
                   + QStringLiteral("\n\n") + tr("You will not be able to refresh this data.")
                   + QStringLiteral("\n\n") + question;
    }
    if (QMessageBox::question(this, tr("Delete Features"), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton)
        == QMessageBox::No)
        return;
    logCommandUsage(L"DeleteFeatures", fromToolBar, items.size());
    operateOnSelectedConfigs(RemoveFeatures);
    onTreeSelectionChanged();
}

void DataSourceExplorer::onSelectFeaturesAction()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    if (!selection || document->Model() != m_model)
        return;
    selection->clear(-1);
    logCommandUsage(L"SelectFeatures", invokedByButton("btnSelectDsFeatures"), selectedConfigItems().size());
    for (const std::shared_ptr<api::DataImportConfig>& config : selectedConfigs())
        config->addFeaturesTo(*selection);
}

void DataSourceExplorer::onReconnectAction()
{
    const std::vector<std::shared_ptr<api::DataImportConfig>> configs = selectedConfigs();
    if (configs.empty())
        return;
    logCommandUsage(L"Reconnect", invokedByButton("btnReconnect"), selectedConfigItems().size());
    DataSourceReconnectDlg dialog(&configs, this);
    if (dialog.exec() == QDialog::Accepted)
        onTreeSelectionChanged();
}

void DataSourceExplorer::onShowTranslationFolderAction()
{
    // Only sources translated in the cloud have a translation folder, and
    // that service does not exist here: no selected source has one.
    QMessageBox::information(this, tr("Show Translation Folder"),
                             tr("The selected data sources were not translated by the cloud translation service, "
                                "which is not available: they have no translation folder."));
}

void DataSourceExplorer::onTooltipAction()
{
    const std::vector<std::shared_ptr<api::DataImportConfig>> configs = selectedConfigs();
    if (configs.empty() || !m_model)
        return;
    QStringList classes;
    QString proposed = QString::fromStdWString(configs.front()->toolTip);
    for (const std::shared_ptr<api::DataImportConfig>& config : configs) {
        classes << QString::fromStdWString(config->targetClassName);
        if (config->toolTip != configs.front()->toolTip)
            proposed.clear();
    }
    QStringList names;
    QStringList displayNames;
    m_model->ColumnIntersection(classes, names, displayNames);
    ToolTipEditor editor(names, displayNames, this, false, static_cast<Unit>(49));
    editor.setText(proposed);
    if (editor.exec() != QDialog::Accepted)
        return;
    const std::wstring text = editor.getText().toStdWString();
    bool saved = true;
    {
        const OverrideCursor wait;
        for (const std::shared_ptr<api::DataImportConfig>& config : configs) {
            config->toolTip = text;
            saved = config->save(true) && saved;
        }
    }
    if (!saved)
        QMessageBox::warning(this, tr("Set Default Tooltip"), tr("The default tooltip could not be saved."));
}

void DataSourceExplorer::onAddFileAction(QAction* action)
{
    std::shared_ptr<api::IDataProvider> provider = m_addFileActions.value(action);
    if (!provider || !m_model)
        return;
    if (isDisabledCityGmlProvider(provider.get())) {
        showCityGmlImporterNotice(provider->getTooltip());
        return;
    }
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Select Files"), m_userDataSourcePath, fileFilterText(*provider));
    connectFileDataSources(files, provider);
    // A click on the button itself then repeats this provider.
    if (m_btnAddFile && m_addFileActions.contains(action))
        m_btnAddFile->setDefaultAction(action);
}

void DataSourceExplorer::collectFileConfigs(api::CoreModel* model, const std::shared_ptr<api::IDataProvider>& provider,
                                            const QStringList& files, QMap<QString, SelectDataSourceDlg::ConfigList>& bySource,
                                            QMap<QString, QStringList>& errorsBySource, bool& choice)
{
    SelectDataSourceDlg::ConfigList collected;
    QStringList errors;
    const api::DataImportConfigSink sink = [&collected](const std::shared_ptr<api::DataImportConfig>& config) {
        if (config)
            collected.append(config);
        return true;
    };
    const auto fdo = std::dynamic_pointer_cast<api::FdoFileDataProvider>(provider);
    if (fdo && fdo->isRasterProvider()) {
        std::vector<std::wstring> paths;
        for (const QString& file : files)
            paths.push_back(file.toStdWString());
        provider->filesConnect(model, sink, paths, textCollector(errors));
        provider->logEntryPointTarsk("DataSourceExplorer");
        for (const std::shared_ptr<api::DataImportConfig>& config : collected)
            bySource[QString::fromStdWString(config->name)].append(config);
        if (!errors.isEmpty())
            errorsBySource[QString()] = errors;
        choice = collected.size() > 1;
        return;
    }
    const bool cloud = provider->isCloudDataProvider();
    for (const QString& file : files) {
        collected.clear();
        errors.clear();
        provider->fileConnect(model, sink, file.toStdWString(), textCollector(errors));
        provider->logEntryPointTarsk("DataSourceExplorer");
        const QString key = QFileInfo(file).fileName();
        if (!collected.isEmpty()) {
            bySource[key] = collected;
            if (collected.size() > 1)
                choice = true;
        }
        if (errors.isEmpty())
            continue;
        if (!cloud)
            for (QString& text : errors)
                text = QCoreApplication::translate(provider->getTrScope(), text.toUtf8().constData());
        errorsBySource[key] = errors;
    }
}

void DataSourceExplorer::connectFileDataSources(const QStringList& files,
                                                const std::shared_ptr<api::IDataProvider>& provider)
{
    KvonModel* model = m_model.data();
    if (files.isEmpty() || !provider || !model)
        return;
    if (provider->isCloudDataProvider()) {
        if (!checkDataImportLogin() || !confirmCloudPermission())
            return;
        TranslationManager* translation = TranslationManager::instance();
        TranslationConfiguration* settings = translation ? translation->getTranslationConfiguration() : nullptr;
        if (!(settings && settings->getTranslationServiceUseDTS())) {
            showDataImportServiceNotice();
            if (daysUntilDataImportServiceEnds() < 0) {
            QMessageBox box(QMessageBox::Information, QCoreApplication::translate("QObject", "Data Import"),
                            tr("Data Import service has already been retired. Please upgrade your Terrovan if you "
                               "want to continue to import CityGML and Corvane Stavro files."),
                            QMessageBox::Ok);
            box.exec();
            return;
            }
        }
        showTranslationWarning(std::dynamic_pointer_cast<api::CloudDataProvider>(provider));
    } else if (std::dynamic_pointer_cast<api::ThreeDimensionalModelCloudDataProvider>(provider)) {
        if (!ensureKelmorePluginReady())
            return;
    } else if (std::dynamic_pointer_cast<api::LodarZorvikCloudDataProvider>(provider)) {
        if (!checkKordexInstalled())
            return;
    }
    std::vector<std::wstring> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdWString());
    if (!TranslationUtils::ValidateFiles(provider, paths, true))
        return;

    QMap<QString, SelectDataSourceDlg::ConfigList> bySource;
    QMap<QString, QStringList> errorsBySource;
    bool choice = false;
    WatchFunc::exec(
        [model, &provider, &files, &bySource, &errorsBySource, &choice] {
            collectFileConfigs(model, provider, files, bySource, errorsBySource, choice);
        },
        tr("Connecting to Data Sources..."), WatchFunc::ExcludeUserInput, true);

    SelectDataSourceDlg::ConfigList chosen;
    bool rejected = false;
    if (choice) {
        SelectDataSourceDlg select(bySource, this);
        if (select.exec() == QDialog::Accepted)
            chosen = select.selectedDataSources();
        else
            rejected = true;
    } else {
        for (const SelectDataSourceDlg::ConfigList& configs : bySource)
            chosen += configs;
    }
    m_userDataSourcePath = QFileInfo(files.front()).absolutePath();
    if (rejected)
        return;

    QString summary;
    for (auto it = errorsBySource.cbegin(); it != errorsBySource.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        if (!summary.isEmpty())
            summary += QLatin1Char('\n');
        summary += QStringLiteral("%1:\n * %2").arg(it.key(), it.value().join(QStringLiteral("\n * ")));
    }
    if (chosen.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("Data Import"),
                        summary.isEmpty() ? tr("Failed to import data.")
                                          : tr("Failed to import data. See the details for further information."),
                        QMessageBox::Ok);
        if (!summary.isEmpty())
            box.setDetailedText(summary);
        box.exec();
        return;
    }
    if (!summary.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("Data Import"),
                        tr("There occurred an error during connection to a data source. See the details for further "
                           "information"),
                        QMessageBox::Ok);
        box.setDetailedText(summary);
        box.exec();
    }
    addConnectedConfigs(std::vector<std::shared_ptr<api::DataImportConfig>>(chosen.begin(), chosen.end()));
}

void DataSourceExplorer::addConnectedConfigs(const std::vector<std::shared_ptr<api::DataImportConfig>>& configs)
{
    KvonModel* model = m_model.data();
    if (configs.empty() || !model)
        return;
    QSet<qint64> ids;
    // Stored with the model's notifications held back; the tree learns of
    // them all at once below, on this thread.
    WatchFunc::exec(
        [model, &configs, &ids] {
            const Database* db = model->Db();
            for (const std::shared_ptr<api::DataImportConfig>& config : configs) {
                if (!config || config->isCloudTranslationDataSource())
                    continue;
                if (config->renderPriority == 0) {
                    const int classType = db ? db->GetClassType(config->targetClassName) : -1;
                    const int64_t highest = api::getMaxDataSourceRenderPriority(model, classType);
                    if (highest >= 0)
                        config->renderPriority = highest + 1;
                }
                if (config->save(false))
                    ids.insert(config->id());
            }
        },
        tr("Adding Data Sources..."), WatchFunc::ExcludeUserInput, true);
    if (ids.isEmpty())
        return;
    model->dataSourceChanged.emit(true);
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (document && document->Model() == model)
        document->UndoCheckpoint(QStringLiteral("Add data source(s)"), UndoType_Default);
    rebuildTree(false);
    selectDataSources(ids);
    onConfigureDataSourcesAction();
}

void DataSourceExplorer::onAddDbDataSourceClicked()
{
    KvonModel* model = m_model.data();
    if (!model)
        return;
    // Kept to the end: its server pages forget a password not to be
    // remembered once the configure and refresh below are done.
    ConnectDataSourceDlg dialog(model, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SelectDataSourceDlg::ConfigList connected;
    QString source;
    {
        const OverrideCursor wait;
        dialog.connectToSource([&connected](const std::shared_ptr<api::DataImportConfig>& config) {
            connected.append(config);
            return true;
        });
        source = dialog.sourceName();
    }
    if (connected.isEmpty() && dialog.connectCancelled())
        return;
    if (connected.isEmpty()) {
        const QStringList why = dialog.lastErrors();
        QMessageBox::information(this, tr("Data Import"),
                                 tr("There is no valid data source to import.")
                                     + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why.join(QLatin1Char('\n'))),
                                 QMessageBox::Ok);
        return;
    }
    SelectDataSourceDlg::ConfigList chosen;
    if (connected.size() == 1 && connected.front()->isFileBased()) {
        chosen = connected;
    } else {
        SelectDataSourceDlg select({{source, connected}}, this);
        if (select.exec() == QDialog::Accepted)
            chosen = select.selectedDataSources();
    }
    addConnectedConfigs(std::vector<std::shared_ptr<api::DataImportConfig>>(chosen.begin(), chosen.end()));
}

void DataSourceExplorer::onAddArcGISDataSourceClicked()
{
    QMessageBox::information(this, tr("Data Import"), tr("ArcGIS data sources need the network and are not available."));
}

} // namespace kvon
