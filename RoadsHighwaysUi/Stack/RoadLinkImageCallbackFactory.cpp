#include "RoadLinkImageCallbackFactory.h"

#include "RoadDecorationLinkImageCallbackHandler.h"

namespace kvon {

RoadLinkImageCallbackFactory::RoadLinkImageCallbackFactory(std::shared_ptr<RoadComponentSelectionSetHelper> helper)
    : m_helper(std::move(helper))
{
}

RoadLinkImageCallbackFactory::~RoadLinkImageCallbackFactory() = default;

std::shared_ptr<uiplatform::controls::ILinkImageCallbackHandler>
RoadLinkImageCallbackFactory::createCallbackHandler(const std::string&, const std::string& representation)
{
    if (representation != "DecorationLinkImage")
        return nullptr;
    return std::make_shared<RoadDecorationLinkImageCallbackHandler>(m_helper);
}

} // namespace kvon
