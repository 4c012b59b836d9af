#pragma once

// The binding handler of a clue: the icon the core shows along a piece of
// geometry, named by the value's "Icon" (UTF-8, empty for none).

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>

#include <string>

namespace kvon::DesignGeometry {

class DesignGeometryClueBindingHandler : public FeaturePropertyBindingHandlerBase {
public:
    DesignGeometryClueBindingHandler();
    ~DesignGeometryClueBindingHandler() override;

    virtual std::string getClueIconName(const Platform::Properties::Property& bindingProperty) const;
};

} // namespace kvon::DesignGeometry
