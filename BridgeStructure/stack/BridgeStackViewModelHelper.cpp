#include "BridgeStackViewModelHelper.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kvon {

using Platform::Properties::Property;
using BridgeViewModels::BridgeAttributesViewModelBase;
using BridgeViewModels::StructureAttributesViewModelBase;

namespace {

using SVM = StructureAttributesViewModelBase;

bool bridgeStackStartsWith(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

std::shared_ptr<ModelCore::IBridgeServices> bridgeStackServices()
{
    return DynamicServiceManager::getService<ModelCore::IBridgeServices>();
}

} // namespace

struct BridgeStackViewModelHelper::Mirror {
    std::shared_ptr<Property> value;
    std::shared_ptr<Property> editable;
    signals::connection fromModel;

    ~Mirror()
    {
        fromModel.disconnect();
        value->unbindAll();
    }
};

const std::set<std::string>& BridgeStackViewModelHelper::LengthRows()
{
    static const std::set<std::string> rows = {
        "Offset", "DiaphragmWidth", "Length", "StartStation", "EndStation", "BridgeWidth", "BridgeLength", "DeckThickness", "PiersDiaphragmWidth", "DeckWearingSurfaceThickness",
        "DeckLeftBarrierWidth", "DeckRightBarrierWidth", "ClearanceStartOffset", "ClearanceEndOffset",
        "ClearanceHeight", "ClearanceBaseElevation", "BearingHeight", "BearingWidth", "BearingDepth",
        "BearingLeftOffset", "BearingRightOffset", "BearingSpacing", "BearingSolePlateHeight",
        "BearingSolePlateWidth", "BearingSolePlateDepth1", "BearingSolePlateDepth2", "BearingMasonryPlateHeight",
        "BearingMasonryPlateWidth", "BearingMasonryPlateDepth1", "BearingMasonryPlateDepth2",
        "StartWidth", "EndWidth", "WearingSurfaceThickness", "LeftBarrierWidth", "RightBarrierWidth",
        "DeckNominalHaunchHeight", "LeftOverhang", "RightOverhang", "GirderSpacing",
        "HeightAboveGround", "LateralOffsetFromPier", "LongitudinalOffsetFromPier", "StartOffset", "EndOffset"};
    return rows;
}

const std::set<std::string>& BridgeStackViewModelHelper::ChoiceRows()
{
    static const std::set<std::string> rows = {"BridgeType", "BridgeDesignStandard", "PiersGirderContinuity",
                                               "GirderContinuity", "DeckSlice"};
    return rows;
}

Dom BridgeStackViewModelHelper::toDisplay(const std::string& name, const Dom& value) const
{
    if (!value.isNumber())
        return value;
    if (ChoiceRows().count(name))
        return Dom(std::to_string(value.asInt(0)));
    if (LengthRows().count(name))
        return Dom(UnitConverter::MetersToUnit(m_length, value.asDouble(0.0)));
    return value;
}

Dom BridgeStackViewModelHelper::fromDisplay(const std::string& name, const Dom& value) const
{
    if (ChoiceRows().count(name) && value.isString()) {
        bool ok = false;
        const int64_t number = QString::fromStdString(value.asString()).toLongLong(&ok);
        return ok ? Dom(number) : value;
    }
    if (LengthRows().count(name) && value.isNumber())
        return Dom(UnitConverter::UnitToMeters(m_length, value.asDouble(0.0)));
    return value;
}

BridgeStackViewModelHelper::BridgeStackViewModelHelper(std::shared_ptr<StructureAttributesViewModelBase> viewModel,
                                                       std::string assetID, Texts texts, Reshow reshow)
    : m_viewModel(std::move(viewModel))
    , m_assetID(std::move(assetID))
    , m_texts(std::move(texts))
    , m_reshow(std::move(reshow))
    , m_title(std::make_shared<Property>(nullptr, "stackTitle", Dom(m_texts.title), Property::Read))
    , m_navigationItems(std::make_shared<Property>(nullptr, "navigationItems", Dom()))
    , m_navigationSelection(std::make_shared<Property>(nullptr, "navigationSelection", Dom()))
    , m_length(UnitsManager::getUnit(UT_Length))
{
}

BridgeStackViewModelHelper::~BridgeStackViewModelHelper()
{
    *m_alive = false;
    releaseConnections();
    m_navigationSelection->unbindAll();
    m_navigationItems->unbindAll();
    m_mirrors.clear();
}

BridgeStackViewModelHelper::Mirror* BridgeStackViewModelHelper::mirror(const std::string& name)
{
    const auto found = m_mirrors.find(name);
    if (found != m_mirrors.end())
        return found->second.get();
    const std::shared_ptr<Property> source =
        m_viewModel && name != SVM::RefreshName ? m_viewModel->getProperty(name) : nullptr;
    if (!source)
        return nullptr;
    auto entry = std::make_unique<Mirror>();
    entry->value = std::make_shared<Property>(nullptr, name, toDisplay(name, source->getValue()));
    entry->editable = std::make_shared<Property>(nullptr, "editable", Dom(!source->isReadOnly()), Property::Read);
    Property* stand = entry->value.get();
    entry->fromModel = source->valueChanged.connect([this, stand, name](const Property*, const Dom& value) {
        m_syncing = true;
        stand->setValue(toDisplay(name, value));
        m_syncing = false;
    });
    if (!source->isReadOnly())
        stand->bindChanged(this, [this, name](const Property*, const Dom& value) {
            if (!m_syncing)
                edit(name, fromDisplay(name, value));
        });
    Mirror* made = entry.get();
    m_mirrors.emplace(name, std::move(entry));
    return made;
}

std::shared_ptr<IViewModelProperty> BridgeStackViewModelHelper::getProperty(const std::string& name,
                                                                            const std::string&)
{
    Mirror* found = mirror(name);
    return found ? std::make_shared<SimpleViewModelProperty>(found->value, found->editable) : nullptr;
}

bool BridgeStackViewModelHelper::hasData() const
{
    return m_viewModel && m_viewModel->featureModel() != nullptr;
}

std::shared_ptr<IViewModelProperty> BridgeStackViewModelHelper::assetName()
{
    return getProperty(SVM::Name, std::string());
}

bool BridgeStackViewModelHelper::check(const std::string& name, const Dom& shown, std::string& message) const
{
    const std::shared_ptr<Property> property = m_viewModel ? m_viewModel->getProperty(name) : nullptr;
    const Dom value = fromDisplay(name, shown);
    // What it holds already changes nothing and is no fault.
    if (!property || property->getValue() == value || property->validateValue(value))
        return true;
    message = m_viewModel->lastRefusal();
    return false;
}

void BridgeStackViewModelHelper::restoreRow(const std::string& name)
{
    later([this, name] {
        const auto found = m_mirrors.find(name);
        const auto source = m_viewModel ? m_viewModel->getProperty(name) : nullptr;
        if (found == m_mirrors.end() || !source)
            return;
        // Through another value, so that a row still showing the refused
        // text hears the change.
        m_syncing = true;
        found->second->value->setValue(Dom());
        found->second->value->setValue(toDisplay(name, source->getValue()));
        m_syncing = false;
    });
}

void BridgeStackViewModelHelper::refresh()
{
    if (!m_viewModel)
        return;
    m_viewModel->refreshFromModel();
    rebuildNavigation();
}

void BridgeStackViewModelHelper::later(std::function<void()> work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [alive, work = std::move(work)] {
        if (const auto live = alive.lock(); live && *live)
            work();
    });
}

void BridgeStackViewModelHelper::edit(const std::string& name, const Dom& value)
{
    const auto services = bridgeStackServices();
    if (!m_viewModel || m_editing || !services)
        return;
    std::vector<std::string> words;
    const std::shared_ptr<Property> refreshWord = m_viewModel->getProperty(SVM::RefreshName);
    signals::connection heard;
    if (refreshWord)
        heard = refreshWord->valueChanged.connect(
            [&words](const Property*, const Dom& word) { words.push_back(word.asString()); });
    bool accepted = true;
    const ClassFeatureID shownBefore = m_viewModel->activeFeature();
    m_editing = true;
    services->recordUndoStep(m_texts.undoText, [&](BBox2d& area, std::set<short>& classes) {
        accepted = m_viewModel->setPropertyValue(name, value);
        bool step = false;
        for (const std::string& word : words) {
            if (bridgeStackStartsWith(word, SVM::ScreenName)) {
                m_viewModel->getAffectedAreaAndAssets(area, classes, false);
                step = true;
            } else if (bridgeStackStartsWith(word, SVM::UndoPointOnlyName)) {
                step = true;
            }
        }
        return step;
    });
    m_editing = false;
    heard.disconnect();
    m_refusal = accepted ? std::string() : m_viewModel->lastRefusal();
    if (!accepted) {
        if (!m_refusal.empty())
            KVON_LOG(Log::Info, "Refused " << name << ": " << m_refusal);
        restoreRow(name);
        return;
    }
    const bool reselect = std::any_of(words.begin(), words.end(), [](const std::string& word) {
        return word == SVM::ScreenWithSelectName || word == SVM::UndoPointOnlyWithSelectName;
    });
    if (std::find(words.begin(), words.end(), BridgeAttributesViewModelBase::ClearanceEnvelopeName) != words.end())
        if (const auto feature = m_viewModel->featureModel())
            services->refreshClearanceEnvelope(m_viewModel->modelContext(), {feature->id()});
    // A part laid out anew is a new row: the selection follows it.
    if (m_viewModel->activeFeature() != shownBefore) {
        services->selectAndZoomTo(m_viewModel->activeFeature());
        return;
    }
    if (reselect && m_reshow) {
        later(m_reshow);
        return;
    }
    later([this] { refresh(); });
}

BridgeStackViewModelHelper::PropertyPtr BridgeStackViewModelHelper::navigationItems()
{
    m_navigationItems->unbindAll();
    m_navigationSelection->unbindAll();
    rebuildNavigation();
    return m_navigationItems;
}

BridgeStackViewModelHelper::PropertyPtr BridgeStackViewModelHelper::navigationSelection()
{
    m_navigationSelection->bindChanged(this, [this](const Property*, const Dom& value) { navigate(value); });
    return m_navigationSelection;
}

void BridgeStackViewModelHelper::rebuildNavigation()
{
    m_targets.clear();
    std::string parentKey, parentName, siblingKey, siblingName;
    std::vector<BridgeViewModels::NavigationEntry> parents, siblings;
    if (m_viewModel) {
        parents = m_viewModel->getParentsNaviagtion(parentKey, parentName, m_texts.parentKey, m_texts.parentLabel);
        siblings =
            m_viewModel->getSiblingsNaviagtion(siblingKey, siblingName, m_texts.siblingKey, m_texts.siblingLabel);
    }
    Dom list = Dom::Array();
    for (const auto& entry : parents) {
        list.append(RowConfig::DropdownNavigationItem(entry.second.first, entry.first, 0));
        m_targets[entry.first] = entry.second.second;
    }
    for (const auto& entry : siblings) {
        list.append(RowConfig::DropdownNavigationItem(entry.second.first, entry.first, 1));
        m_targets[entry.first] = entry.second.second;
    }
    Dom keys = Dom::Array();
    keys.append(Dom(parentKey));
    keys.append(Dom(siblingKey));
    m_syncing = true;
    m_navigationItems->setValue(list);
    m_navigationSelection->setValue(keys);
    m_syncing = false;
}

void BridgeStackViewModelHelper::navigate(const Dom& key)
{
    if (m_syncing)
        return;
    const auto found = m_targets.find(key.isString() ? key.asString() : std::string());
    const auto services = bridgeStackServices();
    if (found != m_targets.end() && services)
        services->selectAndZoomTo(found->second);
}

} // namespace kvon
