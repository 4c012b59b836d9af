#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

// Shows one combined set of panels ("Various Assets") when the selection
// mixes features of different classes or stack clients: the database columns
// the classes share, merged with the other clients' mixed-selection models.
class MultiFeatureStackModule : public KvonModelSessionModule {
public:
    MultiFeatureStackModule();
    ~MultiFeatureStackModule() override;

    void onLoad() override;
    void onUnload() override;

private:
    struct Data;

    void init();

    std::shared_ptr<Data> m_data;
};

} // namespace kvon
