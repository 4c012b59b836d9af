#include "ModelBrowserWidget.h"

#include "ModelBrowserQWidget.h"
#include "ModelTileWidget.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/CanvasUI/ModelBrowser/ServiceAvailable.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/SaveAsCityDialog.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/Utils/WatchFunc.h>

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/TileWidgetQView.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSize>

namespace kvon {

namespace {

QString modelProviderText(const char* text)
{
    return QCoreApplication::translate("ModelProvider", text);
}

QString modelBrowserName(const ModelData& model)
{
    return QString::fromStdWString(model.name);
}

// What ModelTileWidget fixes its tiles to; the tile view must lay them out
// at this size, or they overlap.
const QSize kModelBrowserTileSize(320, 320);

} // namespace

ModelBrowserWidget::Tile::Tile(std::unique_ptr<ModelTileWidget> widget)
    : tileWidget(std::move(widget))
{
}

ModelBrowserWidget::Tile::~Tile() = default;

ModelBrowserWidget::ModelBrowserWidget(uiplatform::widget::UIObject* parent, UserModels* models)
    : QtHostWidget(std::make_unique<ModelBrowserQWidget>(), L"home/ModelBrowser.qss", std::string())
    , m_viewModel(std::make_unique<ModelBrowserViewModel>(models))
    , m_models(models)
{
    setParent(parent);
    setName("models");
    buildURI();
    browserQWidget()->form().modelTilesView->setTileSize(kModelBrowserTileSize);
    browserQWidget()->form().modelTilesView->setTileDelegate(
        [this](int index, int row, int column) { return createTileWidget(index, row, column); });
    m_viewModelConnections.push_back(m_viewModel->changed.connect([this] { updateTileCount(); }));
    updateTileCount();
}

ModelBrowserWidget::~ModelBrowserWidget()
{
    for (std::vector<signals::connection>* connections : {&m_viewModelConnections, &m_tileConnections}) {
        for (const signals::connection& connection : *connections)
            connection.disconnect(true);
        connections->clear();
    }
    if (ModelBrowserQWidget* widget = browserQWidget())
        widget->form().modelTilesView->setTileDelegate({});
    m_tiles.clear();
    m_viewModel.reset();
}

std::string ModelBrowserWidget::getType() const
{
    return "ModelBrowserWidget";
}

ModelBrowserQWidget* ModelBrowserWidget::browserQWidget() const
{
    return static_cast<ModelBrowserQWidget*>(getHostedQWidget());
}

ModelTileWidget* ModelBrowserWidget::tileAt(size_t index) const
{
    return index < m_tiles.size() && m_tiles[index] ? m_tiles[index]->tileWidget.get() : nullptr;
}

void ModelBrowserWidget::setProjectFilter(const std::string& projectId)
{
    m_viewModel->setFendraProjectFilter(QString::fromStdString(projectId).toStdWString());
}

void ModelBrowserWidget::setSearchString(const std::string& text)
{
    m_searchText = QString::fromStdString(text);
    m_viewModel->setSearchStr(m_searchText.toStdWString());
    // An unchanged result sends no change, but the text in the line may be new.
    updateTileCount();
}

void ModelBrowserWidget::updateTileCount()
{
    ModelBrowserQWidget* widget = browserQWidget();
    if (!widget)
        return;
    const int count = static_cast<int>(m_viewModel->data().size());
    widget->form().modelTilesView->dataChanged(count);
    QLabel* noMatches = widget->form().noMatchesLabel;
    const QString search = m_searchText.trimmed();
    const bool nothingFound = count == 0 && !search.isEmpty();
    if (nothingFound)
        noMatches->setText(modelProviderText("No models match \"%1\".").arg(search));
    noMatches->setVisible(nothingFound);
}

QWidget* ModelBrowserWidget::createTileWidget(int index, int, int)
{
    if (index < 0)
        return nullptr;
    const size_t position = static_cast<size_t>(index);
    if (position >= m_tiles.size())
        m_tiles.resize(position + 1);
    const ModelBrowserViewModel::Records records = m_viewModel->data();
    if (position >= records.size())
        return nullptr;
    std::shared_ptr<Tile>& slot = m_tiles[position];
    if (!slot) {
        ModelBrowserQWidget* widget = browserQWidget();
        if (!widget)
            return nullptr;
        slot = std::make_shared<Tile>(std::make_unique<ModelTileWidget>(
            nullptr, widget->form().modelTilesView->getContentsQWidget(), nullptr, kModelBrowserTileSize.width(),
            kModelBrowserTileSize.height()));
        ModelTileWidget& tile = *slot->tileWidget;
        m_tileConnections.push_back(tile.openRequested.connect([this](ModelData* model) { onOpenModelRequested(model); }));
        m_tileConnections.push_back(tile.duplicateRequested.connect([this](ModelData* model) { duplicateModel(model); }));
        m_tileConnections.push_back(tile.deleteRequested.connect([this](ModelData* model) { deleteModel(model); }));
    }
    ModelTileWidget& tile = *slot->tileWidget;
    tile.model = records[position];
    tile.updateTile();
    return tile.getHostedQWidget();
}

void ModelBrowserWidget::onOpenModelRequested(ModelData* model)
{
    if (!model)
        return;
    KvonApplication* app = KvonApplication::Instance();
    if (app && app->IsActiveDocument(QString::fromStdWString(model->uri))) {
        if (KvonMainWindow* window = app->MainWindow())
            window->ShowHomeScreen(false);
        return;
    }
    openModel(model);
}

void ModelBrowserWidget::openModel(ModelData* model)
{
    if (model->isFendra() && !model->isSampleModel) {
        // Refreshing the record through the cloud-project service needs the
        // service; this build never reaches it, so the check is skipped as
        // for an unreachable service.
        if (ServiceAvailable::IsTrue())
            KVON_LOG(Log::Warning, "The cloud-project service cannot refresh a model record in this build.");
        if (model->isViewonly()) {
            // The web viewer's address comes from the cloud-project service.
            KVON_LOG(Log::Warning, "The web viewer of cloud-project models is not available in this build.");
            return;
        }
    }
    const std::wstring& path = model->uri;
    if (!path.empty() && File::IsFile(path)) {
        openLocalModel(model);
        return;
    }
    downloadModel(model);
}

void ModelBrowserWidget::openLocalModel(ModelData* model)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    const QString path = QString::fromStdWString(model->uri);
    if (app->IsActiveDocument(path)) {
        if (KvonMainWindow* window = app->MainWindow())
            window->ShowHomeScreen(false);
        return;
    }
    app->OpenDocument(path, true, false, false, nullptr);
}

void ModelBrowserWidget::downloadModel(ModelData* model)
{
    const std::shared_ptr<uiplatform::studio::HomeFeature> feature = uiplatform::studio::HomeFeature::Get();
    const std::shared_ptr<uiplatform::service::Command> command =
        feature ? feature->getCommand("ID_Model_Download") : nullptr;
    if (!command)
        return;
    setCommandProperty(*command, "fendra", Dom(dynamic_cast<FendraModelData*>(model) != nullptr));
    setCommandProperty(*command, "groupId", Dom(static_cast<int>(model->groupId)));
    setCommandProperty(*command, "modelId", Dom(static_cast<int>(model->modelId)));
    setCommandProperty(*command, "isSampleModel", Dom(model->isSampleModel));
    setCommandProperty(*command, "isLandweaveModel", Dom(model->LandweaveFlag));
    command->trigger();
    logDownloadTriggered(model);
}

void ModelBrowserWidget::logDownloadTriggered(ModelData* model)
{
    Analytics::Waypoint waypoint(L"Pravo.DownloadModel.Triggered", L"Pravo.DownloadModel.Triggered_STATE");
    waypoint.addAttribute(L"Pravo.DownloadModel.Model.Guid", model->guid);
    waypoint.addAttribute(L"Pravo.DownloadModel.Model.Id", model->id);
    waypoint.addAttribute(L"Pravo.DownloadModel.Model.GroupId", static_cast<int>(model->groupId));
    waypoint.addAttribute(L"Pravo.DownloadModel.Model.AccountId", model->accountId);
    waypoint.addAttribute(L"Pravo.DownloadModel.Model.IsSampleModel", model->isSampleModel);
    Analytics::WaypointReached(waypoint);
}

void ModelBrowserWidget::setCommandProperty(uiplatform::service::Command& command, const std::string& name,
                                            const kvon::Dom& value)
{
    if (!command.getProperty(name))
        command.addProperty(name, Platform::Properties::Property::ReadWrite);
    command.setPropertyValue(name, value);
}

void ModelBrowserWidget::duplicateModel(ModelData* model)
{
    if (!model)
        return;
    KvonApplication* app = KvonApplication::Instance();
    QWidget* window = app ? app->MainWindow() : nullptr;
    const QString source = QString::fromStdWString(model->uri);
    const QString name = modelBrowserName(*model);
    SaveAsCityDialog dialog(source, window, modelProviderText("Create a copy of %1").arg(name), QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString target = QString::fromStdWString(
        File::ConcatPaths(dialog.location().toStdWString(), (dialog.name() + QStringLiteral(".sqlite")).toStdWString()));
    DatabaseUpgradeJournal journal;
    const bool copied = WatchFunc::execReturning(
        [app, source, target, &journal] { return app && app->CopyCityModel(source, target, true, journal, nullptr); },
        modelProviderText("Duplicate model \"%1\"").arg(name), WatchFunc::AllowUserInput, true);
    if (!copied) {
        KVON_LOG(Log::Warning, "Model copy has failed");
        QMessageBox::warning(window, modelProviderText("Duplicate failed"),
                             modelProviderText("Copy model %1 to %2 has failed").arg(source, target), QMessageBox::Ok,
                             QMessageBox::NoButton);
    }
    // The copy is kept either way; its first open does the road upgrade.
    if (journal.topologyUpdateRequired)
        KVON_LOG(Log::Error, "Copied model requires topology update.");
}

void ModelBrowserWidget::deleteModel(ModelData* model)
{
    if (!model)
        return;
    // Values only from here on: the list may be reset, and the record
    // dropped, while the question and the task run.
    const bool local = model->isLocal();
    const bool cloudOnly = model->isCloud();
    const QString path = QString::fromStdWString(model->uri);
    const QString name = modelBrowserName(*model);
    const QString title = local ? modelProviderText("Delete Model") : modelProviderText("Remove Local Cache");
    const QString question =
        local ? modelProviderText("Do you want to delete the model \"%1\" from your computer?").arg(name)
              : modelProviderText("Do you want to remove the local cache of the model \"%1\" from your computer?")
                    .arg(name);
    const QString okText = local ? modelProviderText("Yes, delete") : modelProviderText("Yes, remove");
    const QString progress = local ? modelProviderText("Deleting model \"%1\"").arg(name)
                                   : modelProviderText("Removing the local cache of \"%1\"").arg(name);
    const QString failure = local ? modelProviderText("Deleting model \"%1\" has failed.").arg(name)
                                  : modelProviderText("Removing the local cache of \"%1\" has failed.").arg(name);

    {
        uiplatform::ModalMessageBox box(uiplatform::StandardButton::OK | uiplatform::StandardButton::Cancel, true);
        box.setTitle(title.toStdString());
        box.setText(question.toStdString());
        box.setButtonText(uiplatform::StandardButton::OK, okText.toStdString());
        box.setButtonText(uiplatform::StandardButton::Cancel, modelProviderText("No, cancel").toStdString());
        if (box.show() != uiplatform::StandardButton::OK)
            return;
    }

    KvonApplication* app = KvonApplication::Instance();
    if (app && app->IsActiveDocument(path))
        app->CloseDocument();
    const bool deleted = WatchFunc::execReturning(
        [app, path, cloudOnly] { return !cloudOnly && app && app->DeleteCityModel(path, false, true); }, progress,
        WatchFunc::AllowUserInput, true);
    if (!deleted) {
        uiplatform::ModalMessageBox box(title.toStdString(), failure.toStdString(), uiplatform::StandardButton::OK,
                                        true);
        box.show();
    }
}

} // namespace kvon
