#pragma once

// Gives the road-component stack's "DecorationLinkImage" rows their handler.

#include <UIPlatform/API/SharedPanels/ILinkImageCallbackFactory.h>

#include <memory>
#include <string>

namespace kvon {

class RoadComponentSelectionSetHelper;

class RoadLinkImageCallbackFactory : public ILinkImageCallbackFactory {
public:
    explicit RoadLinkImageCallbackFactory(std::shared_ptr<RoadComponentSelectionSetHelper> helper);
    ~RoadLinkImageCallbackFactory() override;

    std::shared_ptr<uiplatform::controls::ILinkImageCallbackHandler>
    createCallbackHandler(const std::string& propertyName, const std::string& representation) override;

private:
    std::shared_ptr<RoadComponentSelectionSetHelper> m_helper;
};

} // namespace kvon
