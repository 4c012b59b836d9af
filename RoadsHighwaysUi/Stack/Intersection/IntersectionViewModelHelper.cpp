#include "IntersectionViewModelHelper.h"

#include "../JunctionPropertyCommit.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/IntersectionViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/LaneGroupViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/TurningZoneViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/WideningZoneViewModel.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <QCoreApplication>
#include <QString>

namespace kvon::Stack::Intersection {

using Platform::Properties::Property;
using namespace ViewModels::Intersection;

namespace {

std::string ivmhTr(const char* text)
{
    return QCoreApplication::translate("IntersectionViewModelHelper", text).toUtf8().toStdString();
}

const char* ivmhKindName(int kind)
{
    switch (kind) {
    case IntersectionViewModelHelper::IntersectionKind: return "Intersection";
    case IntersectionViewModelHelper::TurningZoneKind: return "Turning Zone";
    case IntersectionViewModelHelper::WideningZoneKind: return "Widening Zone";
    case IntersectionViewModelHelper::LaneGroupKind: return "Lane Group";
    default: return "";
    }
}

IntersectionViewModelHelper::PropertyPtr ivmhProperty(const char* name, const Dom& value = Dom())
{
    return std::make_shared<Property>(nullptr, name, value, Property::ReadWrite);
}

} // namespace

IntersectionViewModelHelper::IntersectionViewModelHelper(KvonDocument* document)
    : m_document(document), m_assetType(ivmhProperty("assetType")), m_assetName(ivmhProperty("assetName")),
      m_navItems(ivmhProperty("navItems")), m_navSelectedItem(ivmhProperty("navSelectedItem")),
      m_editable(ivmhProperty("editable", Dom(isEditToolActive()))), m_readonly(ivmhProperty("readonly", Dom(false)))
{
    if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->ActiveToolHasChanged.connect(
            [this](Tool*) { m_editable->setValue(Dom(isEditToolActive())); });
}

IntersectionViewModelHelper::~IntersectionViewModelHelper()
{
    signals::disconnect_all(m_connections);
    for (auto& viewModel : m_viewModels)
        viewModel.reset();
}

bool IntersectionViewModelHelper::isEditToolActive()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    return tools && dynamic_cast<EditTool*>(tools->CurrentTool()) != nullptr;
}

ViewModelBase* IntersectionViewModelHelper::currentViewModel() const
{
    return m_kind >= IntersectionKind && m_kind <= LaneGroupKind ? m_viewModels[m_kind - 1].get() : nullptr;
}

void IntersectionViewModelHelper::setContext(const ClassFeatureID& junction, int kind, int regionIndex,
                                             bool isIncoming, int wideningSide)
{
    m_kind = kind;
    if (junction.classID == -1 || junction.featureID == -1 || kind < IntersectionKind || kind > LaneGroupKind) {
        clear();
        return;
    }
    const int64_t session = m_document ? m_document->sessionHandler() : 0;
    std::unique_ptr<ViewModelBase> viewModel;
    switch (kind) {
    case IntersectionKind: viewModel = std::make_unique<IntersectionViewModel>(session, junction); break;
    case TurningZoneKind: viewModel = std::make_unique<TurningZoneViewModel>(session, junction, regionIndex); break;
    case WideningZoneKind:
        viewModel = std::make_unique<WideningZoneViewModel>(
            session, junction, regionIndex, isIncoming, WideningZoneViewModel::WideningSide(wideningSide));
        break;
    default: viewModel = std::make_unique<LaneGroupViewModel>(session, junction, regionIndex, isIncoming); break;
    }
    // The view model's own signals end with it.
    viewModel->propertyChanged.connect(
        [this](const BBox2d& changed, const std::string& name) { onViewModelPropertyChanged(changed, name); });
    viewModel->changeRefused.connect([this](const std::string& name) { onViewModelChangeRefused(name); });
    m_viewModels[kind - 1] = std::move(viewModel);
    m_assetType->setValue(Dom(ivmhTr(ivmhKindName(kind))));
}

void IntersectionViewModelHelper::clear()
{
    releaseConnections();
    m_kind = None;
    for (auto& viewModel : m_viewModels)
        viewModel.reset();
}

void IntersectionViewModelHelper::refresh()
{
    if (ViewModelBase* viewModel = currentViewModel())
        viewModel->refresh(true);
}

ClassFeatureID IntersectionViewModelHelper::junctionId() const
{
    const ViewModelBase* viewModel = currentViewModel();
    const auto junction = viewModel ? viewModel->junction() : nullptr;
    return junction ? junction->id() : ClassFeatureID(-1, -1);
}

std::shared_ptr<IViewModelProperty> IntersectionViewModelHelper::getProperty(const std::string& name,
                                                                             const std::string&)
{
    ViewModelBase* viewModel = currentViewModel();
    if (!viewModel)
        return nullptr;
    if (name == LaneGroupViewModel::kstr_turnArrows) {
        const Dom arrows = viewModel->getPropertyValue(name);
        if (!arrows.isArray() || arrows.size() < 3)
            return nullptr;
    }
    PropertyPtr editable = m_editable;
    if (name == WideningZoneViewModel::kstr_transitionType
        && viewModel->getPropertyValue(WideningZoneViewModel::kstr_wideningSide).asInt(0) != 0)
        editable = m_readonly;
    return std::make_shared<SimpleViewModelProperty>(viewModel->getProperty(name), editable);
}

bool IntersectionViewModelHelper::hasData() const
{
    const ViewModelBase* viewModel = currentViewModel();
    if (!viewModel)
        return false;
    if (m_kind != IntersectionKind)
        return true;
    return viewModel->getPropertyValue(IntersectionViewModel::kstr_junctionType).asString()
           == IntersectionViewModel::kstr_junctionTypeEnum_Intersection;
}

std::shared_ptr<IViewModelProperty> IntersectionViewModelHelper::assetName()
{
    if (m_kind == IntersectionKind)
        return getProperty(ViewModelBase::kstr_assetName, std::string());
    if (m_kind >= TurningZoneKind)
        m_assetName->setValue(Dom(ivmhTr(ivmhKindName(m_kind))));
    return std::make_shared<SimpleViewModelProperty>(m_assetName, m_readonly);
}

IntersectionViewModelHelper::PropertyPtr IntersectionViewModelHelper::navigationItems()
{
    m_navItems->unbindAll();
    m_navSelectedItem->unbindAll();
    rebuildNavigation();
    return m_navItems;
}

IntersectionViewModelHelper::PropertyPtr IntersectionViewModelHelper::navigationSelection()
{
    m_navSelectedItem->bindChanged(this, [this](const Property*, const Dom& value) { onNavigationSelected(value); });
    return m_navSelectedItem;
}

void IntersectionViewModelHelper::rebuildNavigation()
{
    const bool whole = m_kind == IntersectionKind;
    const char* const siblingPrefix[] = {"I", "T", "W", "L"};
    const ViewModelBase* viewModel = currentViewModel();
    m_navigation.rebuild(viewModel,
                         {whole ? "R" : "I", ivmhTr(whole ? "Road" : "Intersection"),
                          viewModel ? siblingPrefix[m_kind - 1] : "", ivmhTr(ivmhKindName(m_kind))},
                         *m_navItems, *m_navSelectedItem);
}

void IntersectionViewModelHelper::onNavigationSelected(const Dom& value)
{
    if (currentViewModel())
        m_navigation.select(value, junctionId());
}

void IntersectionViewModelHelper::onViewModelPropertyChanged(const BBox2d& changed, const std::string& name)
{
    const ViewModelBase* viewModel = currentViewModel();
    JunctionPropertyCommit::Commit(m_document, viewModel ? viewModel->junction() : nullptr, changed, name);
    IRoadsAppServices::ClearIntersectionWarnings();
    recordEditUsage(name, true);
}

void IntersectionViewModelHelper::onViewModelChangeRefused(const std::string& name)
{
    recordEditUsage(name, false);
    if (ViewModelBase* viewModel = currentViewModel())
        viewModel->refresh(true);
}

void IntersectionViewModelHelper::recordEditUsage(const std::string& name, bool success)
{
    const ViewModelBase* viewModel = currentViewModel();
    const char* kind = nullptr;
    bool withStatus = false;
    bool withValue = true;
    Dom value;
    if (name == ViewModelBase::kstr_reset) {
        kind = "Reset";
        value = Dom("Intersection");
    } else if (name == IntersectionViewModel::kstr_designVehicle) {
        kind = "DesignVehicle";
        withStatus = true;
        withValue = !success;
    } else if (name == IntersectionViewModel::kstr_extendMarker) {
        kind = "ExtendLaneMarkings";
    } else if (name == IntersectionViewModel::kstr_showYieldline) {
        kind = "ShowYieldLine";
    } else {
        return;
    }
    if (value.isNull() && viewModel)
        value = viewModel->getPropertyValue(name);
    Analytics::Waypoint waypoint(L"Pravo.EditIntersectionByObjectCard",
                                 (L"Pravo.EditIntersection." + QString::fromLatin1(kind).toStdWString()).c_str());
    if (withStatus)
        waypoint.addAttribute(L"Pravo.EditIntersection.OperateStatus", success ? L"Success" : L"Fail");
    if (withValue) {
        if (value.isString())
            waypoint.addAttribute(L"Pravo.EditIntersection.StringValue",
                                  QString::fromStdString(value.asString()).toStdWString());
        else if (value.isBool())
            waypoint.addAttribute(L"Pravo.EditIntersection.BooleanValue", value.asBool());
        else
            waypoint.addAttribute(L"Pravo.EditIntersection.NumberValue", value.asDouble());
    }
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon::Stack::Intersection
