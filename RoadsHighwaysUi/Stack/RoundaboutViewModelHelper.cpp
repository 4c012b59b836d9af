/*
 * Keeps one view model for the selected level and hands its properties to the panels together with
 * a shared editable flag. select replaces the view model and wires its signals: accepted changes
 * go on to JunctionPropertyCommit, refused ones cause a refresh. Header and navigation properties
 * live as long as the helper and are only given new values, so listeners can stay bound across
 * selections. For navigation, navigationItems has to run before navigationSelection.
 */
#include "RoundaboutViewModelHelper.h"

#include "Intersection/IntersectionViewModelHelper.h"
#include "JunctionPropertyCommit.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>

#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutArmViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutRoundelViewModel.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutViewModel.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>

#include <QCoreApplication>

namespace kvon {

using Platform::Properties::Property;
using namespace ViewModels::Intersection;

namespace {

std::string rvmhTr(const char* text)
{
    return QCoreApplication::translate("kvon::RoundaboutViewModelHelper", text).toUtf8().toStdString();
}

const char* rvmhLevelName(int level)
{
    switch (level) {
    case RoundaboutViewModelHelper::Roundel: return "Roundel";
    case RoundaboutViewModelHelper::Arm: return "Arm";
    default: return "Roundabout";
    }
}

RoundaboutViewModelHelper::PropertyPtr rvmhProperty(const char* name, const Dom& value = Dom())
{
    return std::make_shared<Property>(nullptr, name, value, Property::ReadWrite);
}

bool rvmhEditToolActive()
{
    return Stack::Intersection::IntersectionViewModelHelper::isEditToolActive();
}

} // namespace

// The flag starts from the tool that is active now, since the signal connected below reports later
// changes only.
RoundaboutViewModelHelper::RoundaboutViewModelHelper(KvonDocument& document)
    : m_document(&document), m_editable(rvmhProperty("editable", Dom(rvmhEditToolActive()))),
      m_readonly(rvmhProperty("readonly", Dom(false))), m_assetType(rvmhProperty("assetType")),
      m_assetName(rvmhProperty("assetname")), m_navItems(rvmhProperty("navItems")),
      m_navSelectedItem(rvmhProperty("navSelectedItem"))
{
    // Rows returned by getProperty share m_editable, so setting it here switches them all without
    // rebuilding. The handler captures this, which is why the destructor disconnects it.
    if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->ActiveToolHasChanged.connect(
            [this](Tool*) { m_editable->setValue(Dom(rvmhEditToolActive())); });
}

RoundaboutViewModelHelper::~RoundaboutViewModelHelper()
{
    signals::disconnect_all(m_connections);
    m_viewModel.reset();
}

void RoundaboutViewModelHelper::select(const ClassFeatureID& junction, int level, int armIndex)
{
    m_level = level;
    if (level < Roundabout || level > Arm)
        return;
    // m_document is a QPointer and turns null once the document is destroyed; the session is then
    // 0.
    const int64_t session = m_document ? m_document->sessionHandler() : 0;
    std::shared_ptr<ViewModelBase> viewModel;
    if (level == Roundabout)
        viewModel = std::make_shared<RoundaboutViewModel>(session, junction);
    else if (level == Roundel)
        viewModel = std::make_shared<RoundaboutRoundelViewModel>(session, junction);
    else
        viewModel = std::make_shared<RoundaboutArmViewModel>(session, junction, armIndex);
    // The view model's own signals end with it.
    viewModel->propertyChanged.connect(
        [this](const BBox2d& changed, const std::string& name) { onJunctionPropertyChanged(changed, name); });
    // A refused value: the rows show the model's value again.
    viewModel->changeRefused.connect([this](const std::string&) { refreshViewModel(); });
    // The new view model is fully connected before it takes the old one's place.
    m_viewModel = std::move(viewModel);
    m_assetType->setValue(Dom(rvmhTr(rvmhLevelName(level))));
}

// Afterwards getProperty returns null, hasData returns false and junctionId gives (-1, -1). Level
// and title keep their last values.
void RoundaboutViewModelHelper::clear()
{
    releaseConnections();
    m_viewModel.reset();
}

void RoundaboutViewModelHelper::refreshViewModel()
{
    if (m_viewModel)
        m_viewModel->refresh(true);
}

ClassFeatureID RoundaboutViewModelHelper::junctionId() const
{
    const auto junction = m_viewModel ? m_viewModel->junction() : nullptr;
    return junction ? junction->id() : ClassFeatureID(-1, -1);
}

// Returns null when nothing is selected or the level's view model lacks the name. The row key is
// not used.
std::shared_ptr<IViewModelProperty> RoundaboutViewModelHelper::getProperty(const std::string& name,
                                                                           const std::string&)
{
    if (!m_viewModel)
        return nullptr;
    const auto property = m_viewModel->getProperty(name);
    if (!property)
        return nullptr;
    return std::make_shared<SimpleViewModelProperty>(property, m_editable);
}

bool RoundaboutViewModelHelper::hasData() const
{
    if (!m_viewModel)
        return false;
    if (m_level != Roundabout)
        return true;
    // A whole junction counts only while its type is the roundabout key, so switching it to an
    // intersection leaves this level without data.
    const Dom type = m_viewModel->getPropertyValue(RoundaboutViewModel::kstr_junctionType);
    return type.isString() && type.asString() == RoundaboutViewModel::kstr_junctionType_Roundabout;
}

// Only the whole roundabout has a name from the model; the roundel and the arms show their level's
// name.
std::shared_ptr<IViewModelProperty> RoundaboutViewModelHelper::assetName()
{
    if (m_level == Roundabout)
        return getProperty(ViewModelBase::kstr_assetName, std::string());
    m_assetName->setValue(Dom(rvmhTr(rvmhLevelName(m_level))));
    // m_readonly stands where getProperty passes the editable flag. It holds false and is never
    // set otherwise, so this name cannot be edited.
    return std::make_shared<SimpleViewModelProperty>(m_assetName, m_readonly);
}

RoundaboutViewModelHelper::PropertyPtr RoundaboutViewModelHelper::navigationItems()
{
    // Listeners are dropped first so that filling in the new values does not trigger a navigation.
    // This also removes the handler bound by navigationSelection.
    m_navItems->unbindAll();
    m_navSelectedItem->unbindAll();
    const bool whole = m_level == Roundabout;
    // At the roundabout level the texts are "R", "Road", "I", "Roundabout"; at the roundel level
    // they are "R", "Roundabout", "I", "Roundel", with the names translated.
    m_navigation.rebuild(m_viewModel.get(),
                         {"R", rvmhTr(whole ? "Road" : "Roundabout"), "I", rvmhTr(rvmhLevelName(m_level))}, *m_navItems,
                         *m_navSelectedItem);
    return m_navItems;
}

RoundaboutViewModelHelper::PropertyPtr RoundaboutViewModelHelper::navigationSelection()
{
    // The junction is looked up when an entry is chosen, not when the handler is bound.
    m_navSelectedItem->bindChanged(this, [this](const Property*, const Dom& value) {
        if (m_viewModel)
            m_navigation.select(value, junctionId());
    });
    return m_navSelectedItem;
}

void RoundaboutViewModelHelper::onJunctionPropertyChanged(const BBox2d& changed, const std::string& name)
{
    JunctionPropertyCommit::Commit(m_document, m_viewModel ? m_viewModel->junction() : nullptr, changed, name);
}

} // namespace kvon
