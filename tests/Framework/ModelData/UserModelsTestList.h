#pragma once

// A user-model list whose records the test sets, counting how often they
// are read.

#include <Framework/ModelData/UserModels.h>

#include <memory>

namespace modeldatatest {

class UserModelsTestList : public kvon::UserModels {
public:
    Records records;
    mutable int dataCalls = 0;
    Records data() const override
    {
        ++dataCalls;
        return records;
    }
    void reset() override {}

protected:
    std::shared_ptr<kvon::ModelData> createModelData(kvon::KvonModel*) override { return nullptr; }
};

} // namespace modeldatatest
