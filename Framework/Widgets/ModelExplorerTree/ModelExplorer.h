#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <cstdint>

namespace kvon {

// The model-session module that owns the model explorer of one open model,
// and the one way the rest of the system reaches it (Get).
class ModelExplorer : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "ModelExplorer";

    // The session-module factory.
    static ModelExplorer* Create();
    // The loaded explorer of the current model session, or null.
    static ModelExplorer* Get();

    ~ModelExplorer() override;

    void onLoad() override;
    void onUnload() override;

    // Repeats the explorer model's visibilityChanged (layer id, visible).
    signals::signal<void(int64_t, bool)> visibilityChangedSignal;

private:
    ModelExplorer();
};

} // namespace kvon
