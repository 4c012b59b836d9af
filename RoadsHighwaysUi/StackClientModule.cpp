#include "StackClientModule.h"

#include "Tools/RoadCreationStack.h"

#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon {

StackClientModule::StackClientModule() = default;
StackClientModule::~StackClientModule() = default;

void StackClientModule::onLoad()
{
    if (!StackFeature::IsFeatureEnabled() || !view())
        return;
    m_roadCreationStack = std::make_shared<RoadCreationStack>(*view(), RoadCreationStack::StackClientId);
}

void StackClientModule::onUnload()
{
    m_roadCreationStack.reset();
}

} // namespace kvon
