#pragma once

// What a draw tool asks of storage design: the feature of a storage markup
// it saved (a detention basin, or a bioretention area), made with the
// model's design values, and the features of a markup whose outline
// changed. Registered by the water library under this interface's type;
// absent without it. Main thread only; undo steps are the caller's.

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <cstdint>
#include <vector>

namespace kvon {
class Database;
}

namespace kvon::ModelCore::ModelStorage {

class IStorageDesignServices : public IDynamicServiceObject {
public:
    ~IStorageDesignServices() override;

    // The rows made (none when the markup is missing or invalid).
    virtual std::vector<int64_t> featurizeMarkup(Database* db, int64_t markupID, bool bioretention) = 0;
    // The rows given the markup's outline.
    virtual std::vector<int64_t> updateMarkupFeatures(Database* db, int64_t markupID, bool bioretention) = 0;
};

} // namespace kvon::ModelCore::ModelStorage
