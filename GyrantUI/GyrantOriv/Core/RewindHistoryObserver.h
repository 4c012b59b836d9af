/*
 * Callback interface that RewindHistory calls over a std::set of raw pointers, so several
 * observers are told in address order, not in order of registration, and a concrete observer must
 * define every callback.
 */
#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

// Follows the entries and the film-strip rewind of a RewindHistory.
class RewindHistoryObserver {
public:
    virtual ~RewindHistoryObserver() = default;
    virtual void OnCurrentIndexChanged(int32_t index) = 0;
    virtual void OnEntryAdded(int32_t index, const CameraParameters& camera) = 0;
    virtual void OnEntryReplaced(int32_t index, const CameraParameters& camera) = 0;
    virtual void OnEntryRemoved(int32_t index) = 0;
    virtual void OnCleared() = 0;
    virtual void OnRewindEnded() = 0;
    virtual void OnRewindStarted() = 0;
    virtual void OnBlend(int32_t index, double weight) = 0;
};

} // namespace Gyrant
