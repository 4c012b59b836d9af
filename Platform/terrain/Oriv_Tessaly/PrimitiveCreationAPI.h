#pragma once

// The terrain library's display primitives: the generated pieces (terrain
// patches, road surfaces, structure shells) that the library keeps per
// feature in a persistent repository beside the model.
//
// This build generates no persistent primitives (see README): a repository
// holds nothing, so deleting finds nothing.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <memory>

namespace kvon {

class Database;
class SRSCoordSys;

// The persistent primitives of one model database.
class IPersistentPrimitiveRepo {
public:
    virtual ~IPersistentPrimitiveRepo();
    virtual Database* database() const = 0;
    // Deletes the primitives of the feature inside `box` (an empty box: all
    // of them); how many were deleted.
    virtual int deletePrimitives(const ClassFeatureID& feature, const BBox2d& box) = 0;
};

// The repository of the database in its coordinate system; null for a null
// database.
std::shared_ptr<IPersistentPrimitiveRepo> createPersistentPrimitiveRepo(Database* db,
                                                                        const std::shared_ptr<SRSCoordSys>& coordSys);

// The primitives of one feature.
class PrimitiveCreationAPI {
public:
    PrimitiveCreationAPI(std::shared_ptr<IPersistentPrimitiveRepo> repo, const ClassFeatureID& feature);
    // Over the repository of the database.
    PrimitiveCreationAPI(Database* db, const std::shared_ptr<SRSCoordSys>& coordSys, const ClassFeatureID& feature);

    // How many primitives were deleted (0 without a repository).
    int deletePrimitives(const BBox2d& box);

private:
    std::shared_ptr<IPersistentPrimitiveRepo> m_repo;
    ClassFeatureID m_feature;
};

} // namespace kvon
