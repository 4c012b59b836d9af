#include "ModelExplorer.h"

#include "ModelExplorerModel.h"
#include "ModelExplorerTreeWidget.h"

#include <Oriv_Application/ISession.h>

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonView.h>

#include <QApplication>
#include <QMap>

namespace kvon {

ModelExplorer::ModelExplorer() = default;

// Destroying visibilityChangedSignal disconnects its targets, waiting for
// running calls.
ModelExplorer::~ModelExplorer()
{
    signals::disconnect_all(m_connections);
    delete m_widget.data();
    m_model.reset();
}

ModelExplorer* ModelExplorer::Create()
{
    return new ModelExplorer;
}

ModelExplorer* ModelExplorer::Get()
{
    const ISession* session = ISession::GetSession(KvonModelSession::SessionType);
    if (!session)
        return nullptr;
    for (ISessionModule* module : session->getModules())
        if (auto* explorer = dynamic_cast<ModelExplorer*>(module))
            return explorer->isLoaded() ? explorer : nullptr;
    return nullptr;
}

void ModelExplorer::onLoad()
{
    // A load without an unload before it: the old model's targets go first.
    signals::disconnect_all(m_connections);
    for (const QMetaObject::Connection& connection : m_qtConnections)
        QObject::disconnect(connection);
    m_qtConnections.clear();
    // The new model loads its tree as it binds to the view.
    m_model = std::make_unique<ModelExplorerModel>(view());
    ModelExplorerModel* explorerModel = m_model.get();
    delete m_widget.data();
    // A process without widgets (a command-line run) has no panel to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_widget = new ModelExplorerTreeWidget;
        m_widget->setModel(explorerModel);
    }
    // The document the model is bound to: the session's, as its view shows it.
    KvonView* boundView = explorerModel->view();
    if (KvonDocument* doc = boundView ? boundView->Document() : nullptr)
        m_connections += doc->refreshed.connect([explorerModel](KvonDocument*) { explorerModel->load(); });
    // The items take their selectability from whether the model may be
    // edited: the tree is built again when that changes.
    m_connections += ModelCanBeEditedByUser::Get().stateChanged.connect(
        [explorerModel](IFeatureOpCheck*) { explorerModel->load(); });
    m_qtConnections.push_back(QObject::connect(explorerModel, &ModelExplorerModel::visibilityChanged, explorerModel,
                                               [this](qint64 layer, bool visible) {
                                                   visibilityChangedSignal.emit(true, int64_t(layer), visible);
                                               }));
}

void ModelExplorer::onUnload()
{
    signals::disconnect_all(m_connections, false);
    while (!m_qtConnections.empty()) {
        QObject::disconnect(m_qtConnections.back());
        m_qtConnections.pop_back();
    }
    if (m_model)
        m_model->save();
    if (m_widget)
        m_widget->setModel(nullptr);
}

ModelExplorerModel* ModelExplorer::model() const
{
    return m_model.get();
}

ModelExplorerTreeWidget* ModelExplorer::widget() const
{
    return m_widget.data();
}

ModelExplorerModel* ModelExplorer::activeModel() const
{
    const ISession* owner = session();
    return owner && owner->sessionActive() ? m_model.get() : nullptr;
}

void ModelExplorer::onProposalAdded(const std::string& proposal, const ProposalFilters& filters)
{
    ModelExplorerModel* explorerModel = activeModel();
    if (!explorerModel)
        return;
    QMap<QString, QString> items;
    for (const auto& entry : filters)
        items.insert(QString::fromStdString(entry.first), QString::fromStdString(entry.second));
    explorerModel->addProposalItems(QString::fromStdString(proposal), items);
}

void ModelExplorer::onProposalRemoved(const std::string& proposal)
{
    if (ModelExplorerModel* explorerModel = activeModel())
        explorerModel->removeProposalItems(QString::fromStdString(proposal));
}

void ModelExplorer::getFeatureClassesBySelectability(std::vector<std::string>& classNames, bool selectable) const
{
    ModelExplorerModel* explorerModel = activeModel();
    if (!explorerModel)
        return;
    if (selectable)
        explorerModel->getSelectableFeatures(classNames);
    else
        explorerModel->getUnselectableFeatures(classNames);
}

void ModelExplorer::resyncVisualizationSettings() const
{
    if (ModelExplorerModel* explorerModel = activeModel())
        explorerModel->resyncVisualizationSettings();
}

} // namespace kvon
