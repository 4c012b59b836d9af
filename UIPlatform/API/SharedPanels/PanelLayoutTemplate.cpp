#include "PanelLayoutTemplate.h"

#include "PropertyLayoutDescriptor.h"
#include "RowConfig.h"
#include "SharedPanel.h"

#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace kvon {

PanelLayoutTemplate::PanelLayoutTemplate(const std::string& panelTag)
    : m_panelTag(panelTag)
{
}

PanelLayoutTemplate::PanelLayoutTemplate(int sharedPanelId)
    : m_panelTag(StackFeature::GetPanelTag(static_cast<StackFeature::SharedPanelId>(sharedPanelId)))
{
}

PanelLayoutTemplate::PanelLayoutTemplate(const PanelLayoutTemplate& other)
    : std::enable_shared_from_this<PanelLayoutTemplate>()
{
    *this = other;
}

PanelLayoutTemplate& PanelLayoutTemplate::operator=(const PanelLayoutTemplate& other)
{
    if (this == &other)
        return *this;
    m_panelTag = other.m_panelTag;
    m_enabled = other.m_enabled;
    m_properties.clear();
    for (const auto& descriptor : other.m_properties)
        m_properties.push_back(std::make_shared<PropertyLayoutDescriptor>(*descriptor));
    return *this;
}

PanelLayoutTemplate::~PanelLayoutTemplate() = default;

PropertyLayoutDescriptor& PanelLayoutTemplate::add(const std::shared_ptr<const RowConfig>& rowConfig)
{
    return add(std::make_shared<PropertyLayoutDescriptor>(rowConfig));
}

PropertyLayoutDescriptor& PanelLayoutTemplate::add(const DescriptorPtr& descriptor)
{
    m_properties.push_back(descriptor);
    return *descriptor;
}

PropertyLayoutDescriptor& PanelLayoutTemplate::insert(const std::shared_ptr<const RowConfig>& rowConfig,
                                                      unsigned index)
{
    auto descriptor = std::make_shared<PropertyLayoutDescriptor>(rowConfig);
    if (index >= m_properties.size())
        return add(descriptor);
    m_properties.insert(m_properties.begin() + index, descriptor);
    return *descriptor;
}

PropertyLayoutDescriptor& PanelLayoutTemplate::insert(const DescriptorPtr& descriptor, unsigned index)
{
    // Unlike the row-configuration form, an index at the last row appends:
    // callers that place a descriptor there rely on it landing last.
    if (m_properties.empty() || index >= m_properties.size() - 1)
        return add(descriptor);
    m_properties.insert(m_properties.begin() + index, descriptor);
    return *descriptor;
}

PanelLayoutTemplate::DescriptorPtr PanelLayoutTemplate::getProperty(const std::string& name) const
{
    for (const auto& descriptor : m_properties)
        if (descriptor->propertyName() == name)
            return descriptor;
    return nullptr;
}

void PanelLayoutTemplate::removeProperty(const DescriptorPtr& descriptor)
{
    m_properties.erase(std::remove(m_properties.begin(), m_properties.end(), descriptor), m_properties.end());
}

void PanelLayoutTemplate::removeProperties(const std::vector<std::string>& names)
{
    m_properties.erase(std::remove_if(m_properties.begin(), m_properties.end(),
                                      [&](const DescriptorPtr& d) {
                                          return std::find(names.begin(), names.end(), d->propertyName())
                                                 != names.end();
                                      }),
                       m_properties.end());
}

void PanelLayoutTemplate::removeProperties(const Descriptors& descriptors)
{
    m_properties.erase(std::remove_if(m_properties.begin(), m_properties.end(),
                                      [&](const DescriptorPtr& d) {
                                          return std::find(descriptors.begin(), descriptors.end(), d)
                                                 != descriptors.end();
                                      }),
                       m_properties.end());
}

void PanelLayoutTemplate::clearProperties()
{
    m_properties.clear();
}

PanelLayoutTemplate::Descriptors PanelLayoutTemplate::customProperties() const
{
    Descriptors custom;
    for (const auto& descriptor : m_properties)
        if (descriptor->rowConfig()->configurable()->getValue().asBool(false))
            custom.push_back(descriptor);
    return custom;
}

void PanelLayoutTemplate::setConfigurable(bool configurable)
{
    for (const auto& descriptor : m_properties)
        descriptor->setConfigurable(configurable);
}

void PanelLayoutTemplate::setDynamic(bool dynamic)
{
    for (const auto& descriptor : m_properties)
        descriptor->setDynamic(dynamic);
}

void PanelLayoutTemplate::setHideable(bool hideable)
{
    for (const auto& descriptor : m_properties)
        descriptor->setHidable(hideable);
}

std::shared_ptr<SharedPanel> PanelLayoutTemplate::sharedPanel() const
{
    const auto feature = StackFeature::Get();
    return feature ? feature->getSharedPanel(m_panelTag) : nullptr;
}

bool PanelLayoutTemplate::show(StackClient& client, IViewModelHelper& helper)
{
    if (!m_enabled)
        return false;
    StackClient::Rows rows;
    Descriptors bound;
    for (const auto& descriptor : m_properties) {
        if (descriptor->isIgnored() || !descriptor->bind(m_panelTag, helper))
            continue;
        rows.push_back(descriptor->rowConfig());
        bound.push_back(descriptor);
    }
    auto panel = sharedPanel();
    if (!panel)
        return false;
    const bool any = !rows.empty();
    client.setRows(panel, std::move(rows));
    for (const auto& descriptor : bound)
        descriptor->checkShown(m_panelTag, helper);
    return any;
}

struct PanelLayoutTemplateCreatorFactory::Data {
    mutable std::mutex mutex;
    std::map<int, std::shared_ptr<PanelLayoutTemplateCreator>> creators;
};

PanelLayoutTemplateCreatorFactory::PanelLayoutTemplateCreatorFactory()
    : m_data(std::make_unique<Data>())
{
}

PanelLayoutTemplateCreatorFactory::~PanelLayoutTemplateCreatorFactory() = default;

PanelLayoutTemplateCreatorFactory& PanelLayoutTemplateCreatorFactory::Instance()
{
    static PanelLayoutTemplateCreatorFactory instance;
    return instance;
}

bool PanelLayoutTemplateCreatorFactory::registerPanelLayoutTemplateCreator(
    int sharedPanelId, std::shared_ptr<PanelLayoutTemplateCreator> creator)
{
    std::lock_guard<std::mutex> lock(m_data->mutex);
    return m_data->creators.emplace(sharedPanelId, std::move(creator)).second;
}

std::shared_ptr<PanelLayoutTemplateCreator>
PanelLayoutTemplateCreatorFactory::getPanelLayoutTemplateCreator(int sharedPanelId) const
{
    std::lock_guard<std::mutex> lock(m_data->mutex);
    const auto found = m_data->creators.find(sharedPanelId);
    return found == m_data->creators.end() ? nullptr : found->second;
}

} // namespace kvon
