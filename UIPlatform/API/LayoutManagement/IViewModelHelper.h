#pragma once

#include "IViewModelProperty.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

// A view model as the panels see it: properties by name, the stack's title
// and the asset identity, and the record of the bindings made for a show.
class IViewModelHelper {
public:
    using PropertyPtr = std::shared_ptr<Platform::Properties::Property>;

    virtual ~IViewModelHelper() = default;

    virtual std::shared_ptr<IViewModelProperty> getProperty(const std::string& name,
                                                            const std::string& panelTag) = 0;
    virtual void recordConnection(const PropertyPtr& source, Platform::Properties::Property* target) = 0;
    virtual void releaseConnections() = 0;
    virtual bool hasData() const { return true; }
    virtual PropertyPtr stackTitle() = 0;
    virtual std::shared_ptr<IViewModelProperty> assetName() { return {}; }
    virtual PropertyPtr assetDisplayName() { return {}; }
    // Kind of asset; the panel customisation is stored under it.
    virtual const char* assetID() const = 0;
    virtual uint64_t numberOfFeatures() { return 0; }
    virtual PropertyPtr navigationItems() { return {}; }
    virtual PropertyPtr navigationSelection() { return {}; }

    // Binds both ways and records the pair, so that the next show undoes it.
    void bind(const PropertyPtr& source, Platform::Properties::Property* target, bool copyNow);

protected:
    IViewModelHelper() = default;
    IViewModelHelper(const IViewModelHelper&) = default;
    IViewModelHelper& operator=(const IViewModelHelper&) = default;
};

} // namespace kvon
