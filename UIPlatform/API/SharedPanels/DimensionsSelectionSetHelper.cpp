#include <UIPlatform/API/SharedPanels/DimensionsSelectionSetHelper.h>

#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/DimensionsViewModelHelperUtils.h>
#include <UIPlatform/API/SharedPanels/IDimensionsCatalogTranslator.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_VerticalUtils/DimensionsViewModelBase.h>

#include <string>

namespace kvon {

using Platform::Properties::IValidator;
using Platform::Properties::Property;

namespace {

// The attributes panel: dimension panels are placed after it.
constexpr int kDsshAttributesPanelId = 3;
constexpr UnitType kDsshUnitless = static_cast<UnitType>(1);
constexpr Unit kDsshDefaultUnit = static_cast<Unit>(49);

// Fills a drop-down's "items" from the view model's display list once the
// row is bound.
void dsshBindDropdownItems(const std::string& name, IViewModelHelper& helper, const RowConfig* config)
{
    if (!config)
        return;
    const auto items = config->getProperty("items");
    const auto list = helper.getProperty(name + DimensionsViewModelBase::EnumerationName, std::string());
    const auto source = list ? list->value() : nullptr;
    if (!items || !source || source->getValue().isNull())
        return;
    auto toItems = Platform::Properties::SimpleModificator::Create([](const Dom& value) {
        Dom result = Dom::Array();
        if (value.isArray())
            for (const Dom& entry : value.array())
                result.append(RowConfig::DropdownItem(entry["name"].asString(), entry["key"].asString()));
        return result;
    });
    source->bindOneWay(items, true, toItems);
    helper.recordConnection(source, items.get());
}

} // namespace

DimensionsSelectionSetHelper::DimensionsSelectionSetHelper(IViewModelHelper& viewModelHelper,
                                                           DimensionsViewModelBase* dimensions,
                                                           IDimensionsCatalogTranslator* translator,
                                                           PanelLayoutTemplatesCollection* panels)
    : m_viewModelHelper(viewModelHelper), m_dimensions(dimensions), m_translator(translator), m_panels(panels)
{
}

DimensionsSelectionSetHelper::DimensionsSelectionSetHelper(const DimensionsSelectionSetHelper& other) = default;

DimensionsSelectionSetHelper::~DimensionsSelectionSetHelper()
{
    clearDimensionsPanels();
}

std::string DimensionsSelectionSetHelper::translate(const std::string& text) const
{
    return m_translator ? m_translator->translate(text) : text;
}

void DimensionsSelectionSetHelper::clearDimensionsPanels()
{
    if (m_panels)
        for (const auto& panel : m_createdPanels)
            m_panels->removePanel(panel);
    m_createdPanels.clear();
}

void DimensionsSelectionSetHelper::prepareDimensionsPanels()
{
    if (!m_dimensions || !m_panels || m_dimensions->groups().empty() || m_dimensions->getProperties().empty())
        return;
    prepareDimensionsEnumTranslations();

    const auto& groups = m_dimensions->groups();
    const auto& infos = m_dimensions->properties();
    std::vector<std::vector<size_t>> buckets(groups.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        const int group = infos[i]->groupIndex;
        if (group >= 0 && static_cast<size_t>(group) < buckets.size())
            buckets[static_cast<size_t>(group)].push_back(i);
    }

    for (size_t g = 0; g < groups.size(); ++g) {
        if (buckets[g].empty())
            continue;
        const auto panel =
            m_panels->addPanel(groups[g]->name, translate(groups[g]->displayName), kDsshAttributesPanelId);
        m_createdPanels.push_back(panel);
        for (const size_t index : buckets[g]) {
            const DimensionPropertyInfo& info = *infos[index];
            const auto property = m_dimensions->getProperty(info.name);
            // A dimension without its property has nothing to show.
            if (!property)
                continue;
            const bool editable = property->getAccess() == Property::ReadWrite;
            const std::string tooltip = translate(info.tooltip.empty() ? info.displayName : info.tooltip);
            const std::string caption = translate(info.displayName);
            const bool choice = info.kind == DimensionPropertyInfo::Choice && !info.enumeration.empty();

            std::shared_ptr<RowConfig> config;
            if (info.kind == DimensionPropertyInfo::YesNo)
                config = RowConfig::ToggleButton(info.name, caption, std::wstring());
            else if (info.kind == DimensionPropertyInfo::WholeNumber)
                config = RowConfig::TextfieldForIntegers(info.name, caption, true, kDsshUnitless);
            else if (choice)
                config = RowConfig::Dropdown(info.name, caption, false);
            else
                config = RowConfig::TextfieldForUnitType(info.unitType, info.name, caption, true);

            PropertyLayoutDescriptor& row = panel->add(config);
            row.setToolTip(tooltip);
            if (choice) {
                const std::string name = info.name;
                row.onBind([name](const std::string&, IViewModelHelper& helper, const RowConfig* bound) {
                    dsshBindDropdownItems(name, helper, bound);
                });
            } else if (info.kind != DimensionPropertyInfo::YesNo && info.kind != DimensionPropertyInfo::WholeNumber) {
                row.addUnitConverters(info.unitType, kDsshDefaultUnit, kDsshDefaultUnit);
                if (!editable) {
                    row.addHandler(
                        std::make_shared<DimensionsViewModelHelperUtils::ReadOnlyDimensionFormatter>(info.unitType),
                        PropertyLayoutDescriptor::ToView, false);
                    auto validator = std::make_shared<Platform::Properties::SimpleAbstractValidator>(false);
                    row.addValidator(validator, true, true);
                    std::weak_ptr<uiplatform::panel::Row> weakRow = config->row();
                    validator->state()->bindChanged(validator.get(), [weakRow](const Property*, const Dom& state) {
                        if (const auto shown = weakRow.lock())
                            shown->resetMarker(static_cast<IValidator::State>(state.asInt(0)));
                    });
                }
            }
            if (!editable)
                row.setEditable(false, true);
            if (const auto marker = m_dimensions->markerProperties().getProperty(info.name))
                if (const auto& shown = config->row())
                    marker->bind(shown->marker(), false);
        }
        panel->setDynamic(true);
    }
}

void DimensionsSelectionSetHelper::prepareDimensionsEnumTranslations()
{
    if (!m_dimensions || m_dimensions->groups().empty() || m_dimensions->properties().empty())
        return;
    for (const auto& info : m_dimensions->properties()) {
        if (info->kind != DimensionPropertyInfo::Choice || info->enumeration.empty())
            continue;
        std::map<int64_t, std::string> list;
        for (const auto& entry : info->enumeration)
            list[entry.first] = translate(entry.second);
        setDimensionsDisplayList(info->name + DimensionsViewModelBase::EnumerationName, list);
    }
}

void DimensionsSelectionSetHelper::setDimensionsDisplayList(const std::string& enumPropertyName,
                                                            const std::map<int64_t, std::string>& displayList)
{
    const auto property = m_dimensions ? m_dimensions->getProperty(enumPropertyName) : nullptr;
    if (!property)
        return;
    Dom list = Dom::Array();
    for (const auto& entry : displayList) {
        Dom item = Dom::Object();
        item["key"] = Dom(std::to_string(entry.first));
        item["name"] = Dom(entry.second);
        list.append(item);
    }
    property->setValue(list);
}

} // namespace kvon
