#include "MultiplexerModelHelper.h"

#include <QString>

namespace kvon {

using Platform::Properties::Property;

MultiplexerModelHelper::MultiplexerModelHelper(const std::vector<std::string>& propertyNames,
                                               const std::string& assetTag, const std::string& assetType)
    : m_assetTag(std::make_shared<Property>(nullptr, "assetTag", Dom(assetTag), Property::ReadWrite))
    , m_assetType(std::make_shared<Property>(nullptr, "assetType", Dom(assetType), Property::ReadWrite))
    , m_titleBase(assetType)
{
    for (const std::string& name : propertyNames)
        m_properties.emplace(name, std::make_shared<MultiplexerProperty>(name));
}

void MultiplexerModelHelper::announceModels(std::vector<std::shared_ptr<IViewModelHelper>> models)
{
    releaseConnections();
    m_models = std::move(models);
    static const std::string noPanel;
    for (auto& entry : m_properties) {
        MultiplexerProperty& property = *entry.second;
        property.reset();
        for (const auto& model : m_models) {
            auto input = model ? model->getProperty(entry.first, noPanel) : nullptr;
            if (input)
                property.addInputs(*input);
            else
                property.setSkipped(true);
        }
        property.setOutputs();
    }
}

std::shared_ptr<IViewModelProperty> MultiplexerModelHelper::getProperty(const std::string& name,
                                                                        const std::string& /*panelTag*/)
{
    auto found = m_properties.find(name);
    if (found != m_properties.end()) {
        if (found->second->skipped())
            return {};
        return found->second;
    }
    if (m_models.empty())
        return {};

    static const std::string noPanel;
    std::vector<std::shared_ptr<IViewModelProperty>> inputs;
    for (const auto& model : m_models) {
        auto input = model ? model->getProperty(name, noPanel) : nullptr;
        if (!input)
            return {};
        inputs.push_back(std::move(input));
    }
    auto property = std::make_shared<MultiplexerProperty>(name);
    m_properties.emplace(name, property);
    for (const auto& input : inputs)
        property->addInputs(*input);
    property->setOutputs();
    return property;
}

bool MultiplexerModelHelper::hasData() const
{
    if (m_models.empty())
        return false;
    for (const auto& model : m_models) {
        if (!model || !model->hasData())
            return false;
    }
    return true;
}

uint64_t MultiplexerModelHelper::numberOfFeatures()
{
    uint64_t count = 0;
    for (const auto& model : m_models) {
        if (model)
            count += model->numberOfFeatures();
    }
    m_featureCount = count;
    return count;
}

IViewModelHelper::PropertyPtr MultiplexerModelHelper::stackTitle()
{
    std::string title = m_titleBase;
    const uint64_t count = numberOfFeatures();
    if (count > 1)
        title += QStringLiteral(" (%1)").arg(count).toStdString();
    m_assetType->setValue(Dom(title));
    return m_assetType;
}

} // namespace kvon
