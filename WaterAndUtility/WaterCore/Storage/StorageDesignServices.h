#pragma once

// Storage design for the draw tools: a drawn basin takes the basin rule's
// values over the lowest ground of its outline, the site rule's runoff
// coefficients and times, a 10-year AEP, the model's default rainfall and
// the detention volume the project site enclosing it needs (or else the
// watershed draining to it); a bioretention area is made as drawn.

#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <string>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::ModelCore::ModelStorage {
struct DrainageBasinAnalysisData;
}

namespace kvon::storage::core {

class StorageDesignServices : public ModelCore::ModelStorage::IStorageDesignServices {
public:
    static void Register();
    static void Unregister();

    // The first project site of the context whose outline holds every
    // vertex of `outline`; an invalid id for none (or an outline of none).
    static ClassFeatureID EnclosingSite(int64_t context, const GeometryBuffer& outline);
    // The watershed that drains to a basin of `outline`: of the watersheds
    // meeting it, the smallest holding its middle (the innermost catchment),
    // else the first meeting it; an invalid id for none.
    static ClassFeatureID DrainingWatershed(int64_t context, const GeometryBuffer& outline);
    // The record's required volume (m³) and flows (m³/s) for that watershed
    // (its area as the site area): the record's runoff before development,
    // after it the watershed's own rational method or, without one, the
    // record's. `source` says so in words; false when there is no such
    // watershed (record untouched) or the storm gives no volume (0, and
    // `source` says that).
    static bool WatershedStorage(int64_t context, const ClassFeatureID& watershed, bool useRainfall,
                                 ModelCore::ModelStorage::DrainageBasinAnalysisData& record, std::string& source);

    std::vector<int64_t> featurizeMarkup(Database* db, int64_t markupID, bool bioretention) override;
    std::vector<int64_t> updateMarkupFeatures(Database* db, int64_t markupID, bool bioretention) override;
};

} // namespace kvon::storage::core
