#pragma once

// Reads an inlet's kind and dimensions from the model's drainage content and
// where its gutter point lies from the part's generated geometry. Reads
// through a helper are cached per content library, family, size and unit
// culture until the model closes.

#include "InletData.h"

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>

namespace kvon {

class Database;
class DrainageContentManager;
class Dom;
struct ClassFeatureID;

namespace api {
class CoreModel;
}

class InletDataHelper {
public:
    explicit InletDataHelper(api::CoreModel* model);
    virtual ~InletDataHelper();

    // The data of an inlet feature's part; `data` unchanged when the feature
    // or its part is not found.
    void getInletData(const ClassFeatureID& inlet, InletData& data) const;
    // Tries the application's unit culture, then the other one.
    void getInletDataByPart(const std::wstring& familyId, const std::wstring& sizeId, InletData& data) const;

    // Empties the cache of the model's library (of every library when null).
    static void clearCache(const api::CoreModel* model);

private:
    api::CoreModel* m_model = nullptr;
    Database* m_db = nullptr;
};

// The drainage content of the model's library in that unit culture, read
// once and shared (its lookups lock), until the model closes.
std::shared_ptr<DrainageContentManager> SharedDrainageContent(const Database* db, UnitCulture culture);

// Reads one part size through the helpers' cache (a valid read is kept); the
// record's validity afterwards, false when nothing was read. Lengths follow the family's "LengthUnit".
bool readInletPartData(api::CoreModel* model, UnitCulture culture, const std::wstring& familyId,
                       const std::wstring& sizeId, InletData& data);

// The offset in feet that the part's surface-structure points give, else
// `offset` unchanged.
void getInletOffsetFromGeometry(api::CoreModel* model, const std::wstring& familyId, const std::wstring& sizeId,
                                double& offset);

// The surface-structure reference points P1..P5 of the part, in metres in its
// own frame (y across the road), as the parametric generator gives them.
bool getSurfaceStructureRefPoints(api::CoreModel* model, const std::string& familyId, const std::string& sizeId,
                                  Vec3d& p1, Vec3d& p2, Vec3d& p3, Vec3d& p4, Vec3d& p5);
// The same from the generator's metadata of the part: false when its
// bounding box is empty.
bool getSurfaceStructureRefPointsFromInfo(const Dom& info, Vec3d& p1, Vec3d& p2, Vec3d& p3, Vec3d& p4, Vec3d& p5);

// |b.y - a.y| / 2.
double getHalfOffsetDistance(const Vec3d& a, const Vec3d& b);
// (0, mean y, mean z).
Vec3d getOffsetHeightMidpoint(const Vec3d& a, const Vec3d& b);

} // namespace kvon
