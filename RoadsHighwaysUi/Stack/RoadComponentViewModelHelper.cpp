#include "RoadComponentViewModelHelper.h"

#include <RoadsHighwaysUi/ComponentModel/ComponentRoadDecorationEditTool.h>
#include <RoadsHighwaysUi/ComponentModel/ComponentRoadEditTool.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/StyleReadiness.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/ComponentModel/RoadSubSelectionController.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentDimensionsViewModel.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadComponentPropertiesViewModel.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace kvon {

using AppLayer::InteractionContext;
using Platform::Properties::Property;
using ComponentVM = RoadComponentPropertiesViewModel;

namespace {

std::string rcvmhTr(const char* text)
{
    return QCoreApplication::translate("kvon::RoadComponentViewModelHelper", text).toUtf8().toStdString();
}

Tool* rcvmhCurrentTool()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools ? tools->CurrentTool() : nullptr;
}

// An id of the library's own: no empty, "." or ".." segment, no backslash.
bool rcvmhIsRelativeId(const QString& id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('\\')))
        return false;
    for (const QString& segment : id.split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

void rcvmhShowRefusal(const std::wstring& why)
{
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eFailure, why, 4000, 200, 200);
}

} // namespace

RoadComponentViewModelHelper::RoadComponentViewModelHelper(KvonDocument* document)
    : m_document(document), m_context(std::make_unique<QObject>())
{
    m_editable = std::make_shared<Property>(nullptr, "editable", Dom(true));
    m_stackTitle = std::make_shared<Property>(nullptr, "stackTitle", Dom(""));
    m_assetDisplayName = std::make_shared<Property>(nullptr, "assetDisplayName");
    if (InteractionContext* context = InteractionContext::GetInteractionContext())
        m_connections +=
            context->DesignRoadModified.connect([this](const ClassFeatureID& id) { onDesignRoadModified(id); });
    if (document) {
        // An undo or redo puts other values into the road than the view model read.
        const auto reread = [this] {
            if (m_viewModel)
                m_viewModel->refreshProperties();
        };
        QObject::connect(document, &KvonDocument::UndoCompleted, m_context.get(), reread, Qt::DirectConnection);
        QObject::connect(document, &KvonDocument::RedoCompleted, m_context.get(), reread, Qt::DirectConnection);
    }
}

RoadComponentViewModelHelper::~RoadComponentViewModelHelper()
{
    signals::disconnect_all(m_connections);
    signals::disconnect_all(m_viewModelConnections);
    m_context.reset();
    releaseConnections();
    m_viewModel.reset();
}

std::shared_ptr<IViewModelProperty> RoadComponentViewModelHelper::getProperty(const std::string& name,
                                                                             const std::string&)
{
    if (!m_viewModel)
        return {};
    auto value = m_viewModel->getProperty(name);
    if (!value)
        if (RoadComponentDimensionsViewModel* dimensions = m_viewModel->dimensionViewModel())
            value = dimensions->getProperty(name);
    if (!value)
        return {};
    return std::make_shared<SimpleViewModelProperty>(value, m_editable);
}

RoadComponentViewModelHelper::PropertyPtr RoadComponentViewModelHelper::stackTitle()
{
    if (m_viewModel) {
        const Dom title = m_viewModel->getPropertyValue(ComponentVM::StackTitle);
        const std::string text = title.isString() ? title.asString() : std::string();
        m_stackTitle->setValue(Dom(rcvmhTr(text.c_str())));
    }
    return m_stackTitle;
}

RoadComponentViewModelHelper::PropertyPtr RoadComponentViewModelHelper::assetDisplayName()
{
    if (m_viewModel)
        m_assetDisplayName->setValue(m_viewModel->getPropertyValue(ComponentVM::AssetDisplayName));
    return m_assetDisplayName;
}

void RoadComponentViewModelHelper::setComponent(const ClassFeatureID& road)
{
    releaseConnections();
    signals::disconnect_all(m_viewModelConnections);
    m_viewModel.reset();
    if (!InteractionContext::GetInteractionContext() || !m_document)
        return;
    std::shared_ptr<ComponentModel::IDefinitionTemplateLoader> loader;
    if (const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager())
        loader = styles->createDefinitionLoader();
    // A part's picture is the image file its style keeps beside it; the
    // id's segments never lead out of the library.
    const auto picture = [](const std::string& id) {
        const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
        const std::wstring wide = QString::fromStdString(id).toStdWString();
        if (!styles || !rcvmhIsRelativeId(QString::fromStdString(id)))
            return std::string();
        const QString file = QString::fromStdWString(styles->getFilePath(wide, L".png"));
        return !file.isEmpty() && QFileInfo(file).isFile() ? file.toStdString() : std::string();
    };
    m_viewModel = std::make_shared<ComponentVM>(m_document->sessionHandler(), road, std::move(loader), picture);
    m_viewModelConnections += m_viewModel->propertyChanged.connect(
        [this](const std::shared_ptr<ModelCore::IRoadModel>& model, const std::string& name, const Dom& value,
               bool commit) { onViewModelChanged(model, name, value, commit); });
    KvonDocument* document = m_document;
    m_viewModel->setStyleCheck([document](const std::string& styleId) {
        return StyleRefusal(document->Model(), QString::fromStdString(styleId)).toStdWString();
    });
    m_viewModelConnections += m_viewModel->editRefused.connect([](const std::wstring& why) { rcvmhShowRefusal(why); });
}

void RoadComponentViewModelHelper::clear()
{
    releaseConnections();
    signals::disconnect_all(m_viewModelConnections);
    m_viewModel.reset();
}

void RoadComponentViewModelHelper::refreshAssetID()
{
    InteractionContext* context = InteractionContext::GetInteractionContext();
    if (!context || !m_viewModel)
        return;
    m_viewModel->setSelectedComponent(context->getActiveRoadModelSubSelection());
    const int kind = m_viewModel->selectedComponentTypeKey().type();
    if (kind == 1) {
        const Dom defId = m_viewModel->getPropertyValue(ComponentVM::DefId);
        const std::string text = defId.isString() ? defId.asString() : std::string();
        if (text.empty())
            return;
        m_assetID = text;
        if (m_viewModel->isComponentCLAttached() && (text == "Jersey Barrier" || text == "Sloped Median"))
            m_assetID += "_CLAttached";
    } else if (kind == 2) {
        m_assetID = ComponentVM::Decoration;
    }
}

std::string RoadComponentViewModelHelper::centerlineSideText(int side)
{
    switch (side) {
    case 0: return rcvmhTr("Left");
    case 1: return rcvmhTr("Center");
    case 2: return rcvmhTr("Right");
    default: return std::string();
    }
}

Dom RoadComponentViewModelHelper::centerlineAttachmentItems() const
{
    Dom items = Dom::Array();
    std::vector<int> sides;
    if (m_viewModel && m_viewModel->isComponentCLAttached() && m_viewModel->getCenterlineAttachmentChoices(sides))
        for (const int side : sides) {
            Dom item = Dom::Object();
            item["text"] = centerlineSideText(side);
            item["key"] = side;
            items.append(item);
        }
    return items;
}

void RoadComponentViewModelHelper::onViewModelChanged(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                      const std::string&, const Dom&, bool commit)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app || !app->ActiveDocumentView())
        return;
    if (RoadComponentDimensionsViewModel* dimensions = m_viewModel ? m_viewModel->dimensionViewModel() : nullptr)
        if (dimensions->hasPendingChanges())
            dimensions->saveModel();
    commitEdit(road, L"Edit road component", commit);
}

bool RoadComponentViewModelHelper::commitEdit(const std::shared_ptr<ModelCore::IRoadModel>&,
                                              const std::wstring& undoText, bool commit)
{
    if (!commit || !m_viewModel || !m_document)
        return false;
    Tool* current = rcvmhCurrentTool();
    const int kind = m_viewModel->selectedComponentTypeKey().type();
    ComponentRoadSubSelectionTool* tool = nullptr;
    if (kind == 1)
        tool = dynamic_cast<ComponentRoadEditTool*>(current);
    else if (kind == 2)
        tool = dynamic_cast<ComponentRoadDecorationEditTool*>(current);
    const ClassFeatureID road = m_viewModel->featureId();
    bool stored = false;
    try {
        if (ComponentModel::RoadSubSelectionController* controller = tool ? tool->getController() : nullptr) {
            stored = controller->commitRoadModelChanges(m_viewModel->componentModel(), undoText);
        } else {
            // No component tool is up (the stack was reached otherwise): the
            // row is written and closed into its own undo step, or put back
            // as it was when the step cannot be closed.
            using ComponentModel::ComponentRoadStore;
            Database* db = m_document->Model() ? m_document->Model()->Db() : nullptr;
            ComponentModel::ComponentRoadModel previous;
            const bool kept = db && ComponentRoadStore::loadKept(db, road.featureID, previous);
            std::wstring why;
            ComponentRoadStore::Areas junctions;
            stored = db && ComponentRoadStore::save(db, road.featureID, m_viewModel->componentModel(), &why, &junctions);
            if (stored && !m_document->UndoCheckpoint(QString::fromStdWString(undoText), UndoType_Default)) {
                ComponentRoadStore::putBack(db, road.featureID, kept ? &previous : nullptr, undoText);
                why = ComponentRoadStore::notRecordedText();
                stored = false;
            }
            // Its junctions, laid out again in the same step, are drawn again.
            if (stored && !junctions.empty())
                m_document->Model()->Generate(&junctions, false, false, false, false);
            if (!stored && !why.empty())
                rcvmhShowRefusal(why);
        }
    } catch (const std::exception& error) {
        KVON_LOG(Log::Warning, L"The road component could not be changed: " << QString::fromUtf8(error.what()).toStdWString());
        stored = false;
    }
    // Whatever happened, the stack shows what the road now holds.
    QPointer<QObject> alive = m_context.get();
    MainThread::InvokeAsync(
        [this, alive, road, stored] {
            if (!alive)
                return;
            InteractionContext* context = InteractionContext::GetInteractionContext();
            if (stored && context)
                context->fireDesignRoadModified(road);
            else if (m_viewModel)
                m_viewModel->refreshProperties();
        },
        MainThread::Normal);
    return stored;
}

void RoadComponentViewModelHelper::onDesignRoadModified(const ClassFeatureID& road)
{
    if (!m_viewModel)
        return;
    const auto model = m_viewModel->roadModel();
    if (m_viewModel->featureId() == road || (model && model->id() == road))
        m_viewModel->refreshProperties();
}

} // namespace kvon
