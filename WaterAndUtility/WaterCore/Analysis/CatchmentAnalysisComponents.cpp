/*
 * Turns a catchment, its configuration and its result into JSON and back, and gives the first two
 * the hash ids under which records are found. The hashes run over raw field bytes in a fixed
 * order, so a change of order, type or unit yields new ids that no longer match stored records.
 * The configuration's hash also covers the rainfall text fetched from RainfallManager, and the
 * latest one is kept in a cache shared by all threads.
 */
#include "CatchmentAnalysisComponents.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Hash/SHA1Util.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <mutex>
#include <tuple>

namespace kvon {
namespace analysis {

namespace {

bool catchmentNumberGiven(double value)
{
    // The same threshold as the analysis uses for a given duration. Keep the two equal, or a
    // duration could affect the result without affecting the id.
    return value * value > 1e-8;
}

} // namespace

bool CatchmentAnalysisResult::fromDom(const Dom& dom)
{
    // Both values are checked before either is assigned, so a refused record leaves the object
    // unchanged.
    if (!dom["Q"].isNumber() || !dom["RainfallIntensity"].isNumber())
        return false;
    Q = dom["Q"].asDouble();
    RainfallIntensity = dom["RainfallIntensity"].asDouble();
    return true;
}

void CatchmentAnalysisResult::toDom(Dom& dom) const
{
    dom["Q"] = Q;
    dom["RainfallIntensity"] = RainfallIntensity;
}

std::wstring CatchmentInfo::getHashID() const
{
    // Bytes are compared, not numbers: 0.0 and -0.0 give different ids.
    SHA1Util sha;
    sha.append(&Area, sizeof Area);
    sha.append(&RunoffC, sizeof RunoffC);
    sha.append(&TOC, sizeof TOC);
    return sha.finish().toGuid();
}

bool CatchmentInfo::fromJson(const std::wstring& path)
{
    Dom dom;
    if (!DomReaderJson::FromFilename(File::FixFilename(path), dom)) {
        KVON_LOG(Log::Warning, "invalid catchment object json file: " << path);
        return false;
    }
    Area = dom["Area"].asDouble();
    TOC = dom["TOC"].asDouble();
    RunoffC = dom["Runoff C"].asDouble();
    return true;
}

Dom CatchmentInfo::getObjectMetadata() const
{
    Dom dom;
    dom["Area"] = Area;
    dom["TOC"] = TOC;
    dom["Runoff C"] = RunoffC;
    return dom;
}

std::wstring CatchmentConfig::getHashID() const
{
    // An edited curve gives a new id, so records of the old curve are not
    // reused; the attached rainfall does not count.
    const std::string text = RainfallID.empty() ? std::string() : RainfallManager::Instance().getRainfallText(RainfallID);
    if (text.empty())
        KVON_LOG(Log::Warning, "Empty rainfall data to generate Hash ID of CatchmentConfig on Storage Framework... ");
    const bool withDuration = catchmentNumberGiven(Duration);
    // Every catchment of a run has the same configuration: the curve's text
    // is hashed once, not for each of them.
    using Key = std::tuple<std::wstring, std::wstring, std::string, double, bool, double, bool>;
    static std::mutex mutex;
    static Key lastKey;
    static std::wstring lastHash;
    // Holds each value that goes into the hash below. A newly hashed field must be added here too,
    // or a configuration differing only in that field would get the previous one's id. A duration
    // that is not given is set to 0.0, so stray tiny values don't miss the cache.
    Key key(Method, RainfallID, text, ARI, withDuration, withDuration ? Duration : 0.0, ARIChosen);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An empty lastHash means that nothing is cached yet.
        if (!lastHash.empty() && key == lastKey)
            return lastHash;
    }
    // Hashed outside the lock, so two threads may compute the same id at once; both get the same
    // value.
    SHA1Util sha;
    sha.append(Method);
    sha.append(RainfallID);
    if (!text.empty())
        sha.append(Utf8ToW(text));
    sha.append(&ARI, sizeof ARI);
    if (withDuration)
        sha.append(&Duration, sizeof Duration);
    if (ARIChosen)
        sha.append(std::wstring(L"ARIChosen"));
    const std::wstring hash = sha.finish().toGuid();
    std::lock_guard<std::mutex> lock(mutex);
    // Key and hash change under one lock, so a reader can't pair a new key with an old hash.
    lastKey = std::move(key);
    lastHash = hash;
    return hash;
}

bool CatchmentConfig::fromJson(const std::wstring& path)
{
    Dom dom;
    if (!DomReaderJson::FromFilename(File::FixFilename(path), dom)) {
        KVON_LOG(Log::Warning, "invalid catchment config json file: " << path);
        return false;
    }
    Method = AnalysisStore::FromUtf8(dom["Method"].asString());
    RainfallID = AnalysisStore::FromUtf8(dom["Rainfall"]["ID"].asString());
    ARI = dom["Rainfall"]["ARI"].asDouble();
    // A missing flag or one that is not a boolean reads as false, which fits getConfigData leaving
    // it out when unset. Duration is not read and keeps its value.
    const Dom chosen = dom["Rainfall"]["ARIChosen"];
    ARIChosen = chosen.isBool() && chosen.asBool();
    return true;
}

Dom CatchmentConfig::getConfigData() const
{
    Dom dom;
    dom["Method"] = AnalysisStore::ToUtf8(Method);
    dom["Rainfall"]["ARI"] = ARI;
    dom["Rainfall"]["ID"] = AnalysisStore::ToUtf8(RainfallID);
    if (ARIChosen)
        dom["Rainfall"]["ARIChosen"] = true;
    return dom;
}

} // namespace analysis
} // namespace kvon
