#pragma once

// Storage design for the draw tools: a drawn basin takes the basin rule's
// values over the lowest ground of its outline, the site rule's runoff
// coefficients and times, a 10-year AEP, the model's default rainfall and
// the detention volume the project site enclosing it needs; a bioretention
// area is made as drawn.

#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::storage::core {

class StorageDesignServices : public ModelCore::ModelStorage::IStorageDesignServices {
public:
    static void Register();
    static void Unregister();

    // The first project site of the context whose outline holds every
    // vertex of `outline`; an invalid id for none (or an outline of none).
    static ClassFeatureID EnclosingSite(int64_t context, const GeometryBuffer& outline);

    std::vector<int64_t> featurizeMarkup(Database* db, int64_t markupID, bool bioretention) override;
    std::vector<int64_t> updateMarkupFeatures(Database* db, int64_t markupID, bool bioretention) override;
};

} // namespace kvon::storage::core
