#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// Shows one combined set of panels ("Various Assets") when the selection mixes features of different stack clients.
class MultiFeatureStackModule : public KvonModelSessionModule {
public:
    MultiFeatureStackModule();
    ~MultiFeatureStackModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
