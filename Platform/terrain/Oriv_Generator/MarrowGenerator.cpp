/*
 * Holds one on/off setting for the whole process, off at start, in an atomic that threads may
 * share without a lock.
 */
#include "MarrowGenerator.h"

#include <atomic>

namespace kvon {

namespace {

std::atomic<bool> s_marrowSlopeBasedGrading{false};

} // namespace

void MarrowGenerator::Settings::SetSlopeBasedGradingEnabled(bool enabled)
{
    s_marrowSlopeBasedGrading = enabled;
}

bool MarrowGenerator::Settings::IsSlopeBasedGradingEnabled()
{
    return s_marrowSlopeBasedGrading;
}

} // namespace kvon
