#pragma once

// What the road stack shows for several selected component roads: rows
// without values that cannot be edited, and the number of roads.

#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>

#include <QPointer>

#include <cstdint>

namespace kvon {

class KvonDocument;

class MultipleRoadViewModelHelper : public SimpleViewModelHelper {
public:
    explicit MultipleRoadViewModelHelper(KvonDocument* document);
    ~MultipleRoadViewModelHelper() override;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    // Two or more selected definitions, all of them component roads.
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_stackTitle; }
    const char* assetID() const override { return "DESIGNROAD_MULTIPLE"; }
    uint64_t numberOfFeatures() override { return m_featureCount; }

private:
    QPointer<KvonDocument> m_document;
    PropertyPtr m_editable;
    PropertyPtr m_stackTitle;
    mutable uint64_t m_featureCount = 0;
};

} // namespace kvon
