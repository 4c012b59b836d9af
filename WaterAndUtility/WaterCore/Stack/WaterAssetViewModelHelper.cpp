#include "WaterAssetViewModelHelper.h"

#include <WaterAndUtility/WaterCore/ViewModel/WaterAssetViewModelBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <QCoreApplication>
#include <QTimer>

namespace kvon {

using Platform::Properties::Property;

struct WaterAssetViewModelHelper::Mirror {
    std::shared_ptr<Property> value;
    std::shared_ptr<Property> editable;
    signals::connection fromModel;

    ~Mirror()
    {
        fromModel.disconnect();
        value->unbindAll();
    }
};

WaterAssetViewModelHelper::WaterAssetViewModelHelper(std::shared_ptr<WaterAssetViewModelAbstract> viewModel,
                                                     std::string assetID, const std::string& title, Commit commit,
                                                     WaterPanelUnits units)
    : m_viewModel(std::move(viewModel))
    , m_assetID(std::move(assetID))
    , m_title(std::make_shared<Property>(nullptr, "stackTitle", Dom(title), Property::Read))
    , m_commit(std::move(commit))
    , m_units(units)
    , m_navigationItems(std::make_shared<Property>(nullptr, "navItems", Dom(), Property::ReadWrite))
    , m_navigationSelection(std::make_shared<Property>(nullptr, "navSelectedItem", Dom(), Property::ReadWrite))
{
}

void WaterAssetViewModelHelper::setSiblings(Siblings siblings, const ClassFeatureID& shown)
{
    m_siblings = std::move(siblings);
    m_shown = shown;
}

WaterAssetViewModelHelper::PropertyPtr WaterAssetViewModelHelper::navigationItems()
{
    if (!m_siblings)
        return {};
    // Both properties are reused on each call, so handlers from an earlier panel are dropped
    // before the values change under them.
    m_navigationItems->unbindAll();
    m_navigationSelection->unbindAll();
    m_targets.clear();
    Dom items = Dom::Array();
    std::string shownKey;
    int n = 0;
    for (const auto& [id, name] : m_siblings()) {
        // Keys go by position (S0, S1, S2), so two assets of the same name still lead to different
        // features.
        const std::string key = "S" + std::to_string(n++);
        items.append(RowConfig::DropdownNavigationItem(name, key, 0));
        m_targets[key] = id;
        if (id == m_shown)
            shownKey = key;
    }
    m_navigationItems->setValue(items);
    Dom picked = Dom::Array();
    picked.append(Dom(shownKey));
    m_navigationSelection->setValue(picked);
    return m_navigationItems;
}

WaterAssetViewModelHelper::PropertyPtr WaterAssetViewModelHelper::navigationSelection()
{
    if (!m_siblings)
        return {};
    m_navigationSelection->bindChanged(this, [this](const Property*, const Dom& value) {
        // Anything but a string, such as the array set by navigationItems(), looks up the empty
        // string, which is no key, and is ignored.
        const auto found = m_targets.find(value.isString() ? value.asString() : std::string());
        if (found == m_targets.end() || found->second == m_shown)
            return;
        // Selecting shows another panel and drops this helper: do it later.
        const ClassFeatureID picked = found->second;
        // Only the copied ID goes into the timer, nothing of the helper.
        QTimer::singleShot(0, [picked] {
            if (const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>())
                water->selectFeature(picked);
        });
    });
    return m_navigationSelection;
}

WaterAssetViewModelHelper::~WaterAssetViewModelHelper()
{
    *m_alive = false;
    releaseConnections();
    m_mirrors.clear();
}

WaterAssetViewModelHelper::Mirror* WaterAssetViewModelHelper::mirror(const std::string& name)
{
    const auto found = m_mirrors.find(name);
    if (found != m_mirrors.end())
        return found->second.get();
    const std::shared_ptr<Property> source = m_viewModel ? m_viewModel->getProperty(name) : nullptr;
    if (!source)
        return nullptr;
    auto entry = std::make_unique<Mirror>();
    entry->value = std::make_shared<Property>(nullptr, name, m_units.toDisplay(name, source->getValue()));
    entry->editable = std::make_shared<Property>(nullptr, "editable", Dom(!source->isReadOnly()), Property::Read);
    Property* stand = entry->value.get();
    entry->fromModel = source->valueChanged.connect([this, stand, name](const Property*, const Dom& value) {
        m_syncing = true;
        stand->setValue(m_units.toDisplay(name, value));
        m_syncing = false;
    });
    if (!source->isReadOnly())
        stand->bindChanged(this, [this, name](const Property*, const Dom& value) {
            if (!m_syncing)
                edit(name, value);
        });
    Mirror* made = entry.get();
    m_mirrors.emplace(name, std::move(entry));
    return made;
}

std::shared_ptr<IViewModelProperty> WaterAssetViewModelHelper::getProperty(const std::string& name,
                                                                          const std::string&)
{
    Mirror* found = mirror(name);
    return found ? std::make_shared<SimpleViewModelProperty>(found->value, found->editable) : nullptr;
}

bool WaterAssetViewModelHelper::hasData() const
{
    return m_viewModel && !m_viewModel->ids().empty();
}

std::shared_ptr<IViewModelProperty> WaterAssetViewModelHelper::assetName()
{
    // The header edits the name as its row does.
    return getProperty(WaterAssetViewModelBase::Name, std::string());
}

uint64_t WaterAssetViewModelHelper::numberOfFeatures()
{
    return m_viewModel ? m_viewModel->ids().size() : 0;
}

void WaterAssetViewModelHelper::refresh()
{
    if (m_viewModel)
        m_viewModel->refresh();
}

void WaterAssetViewModelHelper::edit(const std::string& name, const Dom& value)
{
    // A change raised while a commit is still running is dropped, so commits never nest.
    if (!m_viewModel || m_editing)
        return;
    // The result comes from the assetsChanged signal: if setPropertyValue() raises none, the edits
    // return false to the commit.
    bool stored = false;
    bool needsRefresh = false;
    signals::connection heard = m_viewModel->assetsChanged.connect([&](bool refresh) {
        stored = true;
        needsRefresh = needsRefresh || refresh;
    });
    m_editing = true;
    const bool committed = m_commit && m_commit([&] {
        m_viewModel->setPropertyValue(name, m_units.fromDisplay(name, value));
        return stored;
    });
    m_editing = false;
    heard.disconnect();
    // A stored edit that asks for nothing ends here; a refused one goes on to the refresh.
    if (committed && !needsRefresh)
        return;
    // What the assets hold now, once the row's change has run its course.
    if (!QCoreApplication::instance()) {
        // Without an application object no event loop would run the timer, so the refresh happens
        // at once.
        refresh();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (const auto live = alive.lock(); live && *live)
            refresh();
    });
}

} // namespace kvon
