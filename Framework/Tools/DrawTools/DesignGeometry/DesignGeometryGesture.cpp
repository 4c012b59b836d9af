/*
 * Sends the outcome of a menu edit to the interaction context and keeps the announcing featurizer
 * in one global for as long as listeners of a change run.
 */
#include "DesignGeometryGesture.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

namespace {

const DesignGeometryFeaturizerBase* g_designGestureOwner = nullptr;

} // namespace

void DesignGeometryGesture::announce(const DesignGeometryFeaturizerBase* by, int kind, const ClassFeatureID& id,
                                     bool changed)
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return;
    // A refusal returns before the owner is set, so owner() does not name `by` to listeners of the
    // abort.
    if (!changed) {
        context->fireDesignGeometryEditAborted(AppLayer::InteractionContext::eSourceContextMenu, kind, id);
        return;
    }
    // Restored on the way out, so an announcement made while another
    // one runs does not lose the outer owner.
    const DesignGeometryFeaturizerBase* outer = g_designGestureOwner;
    g_designGestureOwner = by;
    // A destructor does the restoring, so it happens even if a listener throws.
    struct Restore {
        const DesignGeometryFeaturizerBase* previous;
        ~Restore() { g_designGestureOwner = previous; }
    } restore{outer};
    context->fireDesignGeometryModified(AppLayer::InteractionContext::eSourceContextMenu, kind, id, true);
}

const DesignGeometryFeaturizerBase* DesignGeometryGesture::owner()
{
    return g_designGestureOwner;
}

} // namespace kvon
