#include "BridgeSlices.h"

#include "IBridgeModel.h"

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

BridgeSlice NewBridgeSlice(const std::vector<BridgeSlice>& slices, int kind, double offset,
                           const std::map<std::string, double>& values)
{
    BridgeSlice slice;
    slice.guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    int64_t number = 0;
    for (const BridgeSlice& other : slices)
        number = std::max(number, other.number);
    slice.number = number + 1;
    slice.kind = kind;
    slice.offset = offset;
    slice.parametricValues = values;
    return slice;
}

} // namespace kvon::ModelCore
