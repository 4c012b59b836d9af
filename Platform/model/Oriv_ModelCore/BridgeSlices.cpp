#include "BridgeSlices.h"

#include "CacheManager.h"
#include "IBridgeModel.h"
#include "ITunnelModel.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QString>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kvon::ModelCore {

namespace {

constexpr int kSliceRelative = 0x10000000;

} // namespace

int BridgeSliceKind(FeatureType partType, bool relative, bool fromEnd)
{
    switch (partType) {
    case FeatureType_Deck: return relative ? kSliceRelative + 1 : (fromEnd ? 17 : 1);
    case FeatureType_Girder: return relative ? kSliceRelative : (fromEnd ? 16 : 0);
    default: return relative ? kSliceRelative + 0x10 : (fromEnd ? 257 : 256);
    }
}

bool BridgeSliceKindIsRelative(int kind)
{
    return kind == kSliceRelative || kind == kSliceRelative + 1 || kind == kSliceRelative + 0x10;
}

bool BridgeSliceKindIsFromEnd(int kind)
{
    return kind == 16 || kind == 17 || kind == 257;
}

std::vector<BridgeSlice> ReadBridgeSlices(const Dom& definition)
{
    std::vector<BridgeSlice> out;
    const Dom& slices = definition["slices"];
    if (!slices.isArray())
        return out;
    for (const Dom& s : slices.array()) {
        BridgeSlice slice;
        slice.guid = s["guid"].asString();
        slice.number = s["number"].asInt(-1);
        slice.kind = static_cast<int>(s["kind"].asInt(0));
        // JSON keeps no NaN: a slice without its offset reads NaN.
        slice.offset = s["offset"].isNumber() ? s["offset"].asDouble(0.0) : NAN;
        slice.fixed = s["fixed"].asBool(false);
        for (const Dom::Member& member : s["parametricValues"].objects())
            if (member.second.isNumber())
                slice.parametricValues[member.first] = member.second.asDouble(0.0);
        out.push_back(std::move(slice));
    }
    return out;
}

Dom BridgeSlicesDom(const std::vector<BridgeSlice>& slices)
{
    Dom out = Dom::Array();
    for (const BridgeSlice& slice : slices) {
        Dom s = Dom::Object();
        s["guid"] = slice.guid;
        s["number"] = Dom(static_cast<long long>(slice.number));
        s["kind"] = slice.kind;
        if (std::isfinite(slice.offset))
            s["offset"] = slice.offset;
        s["fixed"] = slice.fixed;
        Dom values = Dom::Object();
        for (const auto& [name, value] : slice.parametricValues)
            values[name] = value;
        s["parametricValues"] = values;
        out.append(std::move(s));
    }
    return out;
}

bool WriteBridgeSlices(IBridgeModelComponent& part, const std::vector<BridgeSlice>& slices)
{
    return part.setDefinitionValue("slices", BridgeSlicesDom(slices));
}

bool WriteBridgeSlices(IStructureComponentPart& part, const std::vector<BridgeSlice>& slices)
{
    return part.setDefinitionValue("slices", BridgeSlicesDom(slices));
}

BridgeSlice NewBridgeSlice(const std::vector<BridgeSlice>& slices, int kind, double offset,
                           const std::map<std::string, double>& values, int64_t inUse)
{
    BridgeSlice slice;
    slice.guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    int64_t number = std::max<int64_t>(0, inUse);
    for (const BridgeSlice& other : slices)
        number = std::max(number, other.number);
    slice.number = number + 1;
    slice.kind = kind;
    slice.offset = offset;
    slice.parametricValues = values;
    return slice;
}

std::vector<std::pair<std::shared_ptr<IBridgeModelComponent>, BridgeSlice>> ModelBridgeSlices(int64_t modelContext)
{
    std::vector<std::pair<std::shared_ptr<IBridgeModelComponent>, BridgeSlice>> out;
    const Database* db = CacheManager::DatabaseFromContext(modelContext);
    if (!db)
        return out;
    for (const ClassType type : {ClassType_Deck, ClassType_Girder})
        for (const ClassID cls : db->GetClassIDs(type)) {
            const DatabaseTable table(db, cls);
            for (const int64_t fid : table.queryIDs())
                if (const auto part =
                        CacheManager::Instance()->getFeatureAs<IBridgeModelComponent>(modelContext, ClassFeatureID(cls, fid)))
                    for (BridgeSlice& slice : ReadBridgeSlices(part->definition()))
                        out.emplace_back(part, std::move(slice));
        }
    return out;
}

int64_t NumbersInUseForBridgeSlices(int64_t modelContext)
{
    const Database* db = CacheManager::DatabaseFromContext(modelContext);
    if (!db)
        return 0;
    int64_t highest = 0;
    for (const ClassID cls : db->GetClassIDs(ClassType_Bearing)) {
        const DatabaseTable table(db, cls);
        for (const int64_t fid : table.queryIDs())
            highest = std::max(highest, fid);
    }
    for (const auto& [part, slice] : ModelBridgeSlices(modelContext))
        highest = std::max(highest, slice.number);
    return highest;
}

BridgeSliceFeature::BridgeSliceFeature(const ClassFeatureID& id, ClassType classType, int64_t context,
                                       const ClassFeatureID& owner, BridgeSlice slice, const BBox2d& extent)
    : IFeature(id, classType, QString::fromStdString(slice.guid).toStdWString(), extent, context)
    , m_owner(owner)
    , m_slice(std::move(slice))
{
}

BridgeSliceFeature::~BridgeSliceFeature() = default;

FeatureType BridgeSliceFeature::featureType() const
{
    return FeatureType_SliceDefinition;
}

std::shared_ptr<IBridgeModelComponent> BridgeSliceFeature::ownerComponent() const
{
    return CacheManager::Instance()->getFeatureAs<IBridgeModelComponent>(context(), m_owner);
}

std::shared_ptr<IFeature> ResolveBridgeSlice(int64_t modelContext, const ClassFeatureID& id)
{
    const Database* db = CacheManager::DatabaseFromContext(modelContext);
    if (!db || db->GetClassType(id.classID) != ClassType_Bearing || id.featureID < 1)
        return nullptr;
    for (auto& [part, slice] : ModelBridgeSlices(modelContext))
        if (slice.number == id.featureID)
            return std::make_shared<BridgeSliceFeature>(id, ClassType_Bearing, modelContext, part->id(),
                                                        std::move(slice), part->extent());
    return nullptr;
}

} // namespace kvon::ModelCore
