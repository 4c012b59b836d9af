/*
 * Creates the two stack clients when a session loads and releases them in reverse order on unload.
 * With the feature disabled or no view, both stay null.
 */
#include "StackClientModule.h"

#include "Stack/RoadSelectionSetHelper.h"
#include "Tools/RoadCreationStack.h"

#include <Framework/KvonDocument.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon {

StackClientModule::StackClientModule() = default;
StackClientModule::~StackClientModule() = default;

void StackClientModule::onLoad()
{
    if (!StackFeature::IsFeatureEnabled() || !view())
        return;
    // Only the selection helper needs a document; the creation stack is made without one.
    if (KvonDocument* doc = document())
        m_roadSelectionSetHelper = std::make_shared<RoadSelectionSetHelper>(*doc, 1500);
    m_roadCreationStack = std::make_shared<RoadCreationStack>(*view(), RoadCreationStack::StackClientId);
}

void StackClientModule::onUnload()
{
    m_roadCreationStack.reset();
    m_roadSelectionSetHelper.reset();
}

} // namespace kvon
