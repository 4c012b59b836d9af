#pragma once

#include "MultiplexerProperty.h"
#include "SimpleViewModelHelper.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

// Merges the view models of a multi-selection, so that one set of panels
// shows and edits all of them.
class MultiplexerModelHelper : public SimpleViewModelHelper {
public:
    MultiplexerModelHelper(const std::vector<std::string>& propertyNames, const std::string& assetTag,
                           const std::string& assetType);
    MultiplexerModelHelper(const MultiplexerModelHelper& other) = default;
    MultiplexerModelHelper& operator=(const MultiplexerModelHelper& other) = default;
    ~MultiplexerModelHelper() override = default;

    void announceModels(std::vector<std::shared_ptr<IViewModelHelper>> models);

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override;
    PropertyPtr assetDisplayName() override { return m_assetTag; }
    const char* assetID() const override { return "VariousFeatures"; }
    uint64_t numberOfFeatures() override;

private:
    std::map<std::string, std::shared_ptr<MultiplexerProperty>> m_properties;
    std::vector<std::shared_ptr<IViewModelHelper>> m_models;
    PropertyPtr m_assetTag;
    PropertyPtr m_assetType;
    std::string m_titleBase;
    uint64_t m_featureCount = 0;
};

} // namespace kvon
