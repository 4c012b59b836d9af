/*
 * Turns a basin's analysis record into JSON and back, and holds the out-of-line destructors of the
 * storage interfaces and the creation context. The two conversions share one set of keys, so a key
 * renamed in one must be renamed in the other, and texts stored under the old key would no longer
 * fill that field.
 */
#include "DrainageBasinAnalysisData.h"
#include "IDrainageBasinModelManip.h"
#include "IStorageDesignServices.h"
#include "StorageCreationContext.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ModelCore {

ICreationContext::~ICreationContext() = default;

namespace ModelStorage {

IDrainageBasinModelInfo::~IDrainageBasinModelInfo() = default;
IDrainageBasinModelManip::~IDrainageBasinModelManip() = default;
IBioretentionModelManip::~IBioretentionModelManip() = default;
IStorageDesignServices::~IStorageDesignServices() = default;

std::string DrainageBasinAnalysisData::toJson() const
{
    Dom d = Dom::Object();
    d["aep"] = aepYears;
    d["siteArea"] = siteArea;
    // The wide id is stored as UTF-8, and FromJson converts it back.
    d["idfDataId"] = ToUtf8(idfDataId);
    d["preToC"] = preTimeOfConcentration;
    d["preC"] = preDevelopmentRunoffCoefficient;
    d["postToC"] = postTimeOfConcentration;
    d["postC"] = postDevelopmentRunoffCoefficient;
    d["preFlow"] = preDevelopmentFlow;
    d["postFlow"] = postDevelopmentFlow;
    d["reserved"] = reserved;
    d["requiredVolume"] = requiredVolume;
    d["status"] = status;
    return d.ToJson();
}

bool DrainageBasinAnalysisData::FromJson(const std::string& json, DrainageBasinAnalysisData& data)
{
    const Dom d = Dom::FromJson(json);
    if (!d.isObject())
        return false;
    // Fields are gathered in a local record and assigned in one go at the end, so the early return
    // above leaves the caller's data as it was. Zero is the fallback passed for each number.
    DrainageBasinAnalysisData read;
    read.aepYears = int32_t(d["aep"].asInt(0));
    read.siteArea = d["siteArea"].asDouble(0.0);
    read.idfDataId = Utf8ToW(d["idfDataId"].asString());
    read.preTimeOfConcentration = d["preToC"].asDouble(0.0);
    read.preDevelopmentRunoffCoefficient = d["preC"].asDouble(0.0);
    read.postTimeOfConcentration = d["postToC"].asDouble(0.0);
    read.postDevelopmentRunoffCoefficient = d["postC"].asDouble(0.0);
    read.preDevelopmentFlow = d["preFlow"].asDouble(0.0);
    read.postDevelopmentFlow = d["postFlow"].asDouble(0.0);
    read.reserved = d["reserved"].asDouble(0.0);
    read.requiredVolume = d["requiredVolume"].asDouble(0.0);
    read.status = int32_t(d["status"].asInt(0));
    data = read;
    return true;
}

} // namespace ModelStorage
} // namespace kvon::ModelCore
