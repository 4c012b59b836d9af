/*
 * Creates the roundabout stack's helper when the session loads and drops it on unload; with the
 * stack feature off or no document, loading creates none.
 */
#include "RoundaboutPanelsModule.h"

#include "RoundaboutSelectionSetHelper.h"

#include <Framework/KvonDocument.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon {

namespace {

constexpr int kRoundaboutStackPriority = 1500;

} // namespace

RoundaboutPanelsModule::RoundaboutPanelsModule() = default;

RoundaboutPanelsModule::~RoundaboutPanelsModule() = default;

void RoundaboutPanelsModule::onLoad()
{
    if (!StackFeature::IsFeatureEnabled())
        return;
    KvonDocument* doc = document();
    if (!doc)
        return;
    // Let go of first, so a repeated load does not construct the new helper beside one held here.
    m_selectionSetHelper.reset();
    m_selectionSetHelper = std::make_shared<RoundaboutSelectionSetHelper>(*doc, kRoundaboutStackPriority);
}

void RoundaboutPanelsModule::onUnload()
{
    m_selectionSetHelper.reset();
}

} // namespace kvon
