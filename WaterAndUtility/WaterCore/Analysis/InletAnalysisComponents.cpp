#include "InletAnalysisComponents.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Hash/SHA1Util.h>
#include <Oriv_Platform/Log.h>

#include <initializer_list>
#include <utility>

namespace kvon {
namespace analysis {

namespace {

bool readObjectFile(const std::wstring& path, Dom& dom)
{
    return DomReaderJson::FromFilename(File::FixFilename(path), dom) && dom.isObject();
}

std::wstring textOf(const Dom& value)
{
    return value.isString() ? AnalysisStore::FromUtf8(value.asString()) : std::wstring();
}

template <class V>
void appendValue(SHA1Util& sha, const V& value)
{
    sha.append(&value, sizeof value);
}

// Field order of the result and its JSON.
using ResultField = std::pair<const char*, double InletAnalysisResult::*>;
const std::initializer_list<ResultField>& resultFields()
{
    static const std::initializer_list<ResultField> fields = {
        {"DesignFlow", &InletAnalysisResult::DesignFlow},
        {"InterceptedFlow", &InletAnalysisResult::InterceptedFlow},
        {"Efficiency", &InletAnalysisResult::Efficiency},
        {"UpstreamBypass", &InletAnalysisResult::UpstreamBypass},
        {"UpstreamSpread", &InletAnalysisResult::UpstreamSpread},
        {"UpstreamSpread2", &InletAnalysisResult::UpstreamSpread2},
        {"DownstreamSpread", &InletAnalysisResult::DownstreamSpread},
        {"MaxSpread", &InletAnalysisResult::MaxSpread},
        {"MaxDepth", &InletAnalysisResult::MaxDepth},
    };
    return fields;
}

} // namespace

bool InletAnalysisResult::fromDom(const Dom& dom)
{
    for (const ResultField& field : resultFields()) {
        if (!dom[field.first].isNumber()) {
            KVON_LOG(Log::Debug, "Storage Framework Schema validation failed... ");
            return false;
        }
    }
    for (const ResultField& field : resultFields())
        this->*field.second = dom[field.first].asDouble();
    return true;
}

void InletAnalysisResult::toDom(Dom& dom) const
{
    for (const ResultField& field : resultFields())
        dom[field.first] = this->*field.second;
}

std::wstring InletInfo::getHashID() const
{
    SHA1Util sha;
    sha.append(Family);
    sha.append(Size);
    appendValue(sha, LocalDepression);
    // Another part under the same size name analyses differently.
    appendValue(sha, inletData.inletType);
    appendValue(sha, inletData.grateLength);
    appendValue(sha, inletData.grateWidth);
    appendValue(sha, inletData.curbOpeningLength);
    appendValue(sha, inletData.curbOpeningHeight);
    appendValue(sha, inletData.grateType);
    return sha.finish().toGuid();
}

bool InletInfo::fromJson(const std::wstring& path)
{
    Dom dom;
    if (!readObjectFile(path, dom)) {
        KVON_LOG(Log::Warning, "invalid InletInfo json file: " << path);
        return false;
    }
    Family = textOf(dom["Family"]);
    Size = textOf(dom["Size"]);
    LocalDepression = dom["LocalDepression"].asDouble();
    return true;
}

Dom InletInfo::getObjectMetadata() const
{
    Dom dom;
    dom["Family"] = AnalysisStore::ToUtf8(Family);
    dom["Size"] = AnalysisStore::ToUtf8(Size);
    dom["LocalDepression"] = LocalDepression;
    return dom;
}

bool InletConfig::hasDesignFlow() const
{
    return Q * Q > 1e-8;
}

std::wstring InletConfig::getHashID() const
{
    SHA1Util sha;
    appendValue(sha, Gutter.Manning);
    appendValue(sha, Gutter.LongtitudeSlope);
    appendValue(sha, Gutter.SX);
    appendValue(sha, Gutter.SW);
    appendValue(sha, Gutter.Width);
    appendValue(sha, InletLocation);
    appendValue(sha, Q);
    // The bypass arrives in the result, and without Q it is part of the flow.
    appendValue(sha, UpstreamBypassFlow);
    if (!hasDesignFlow()) {
        sha.append(Catchment.getHashID());
        sha.append(CatchmentConfiguration.getHashID());
    }
    return sha.finish().toGuid();
}

bool InletConfig::fromJson(const std::wstring& path)
{
    Dom dom;
    if (!readObjectFile(path, dom)) {
        KVON_LOG(Log::Warning, "invalid InletConfig json file: " << path);
        return false;
    }
    Q = dom["Q"].asDouble();
    catchment_record_hash = textOf(dom["catchment_record_hash"]);
    const Dom& location = dom["Location"];
    InletLocation = static_cast<int32_t>(location["InletLocation"].asInt());
    const Dom& gutter = location["Gutter"];
    Gutter.SW = gutter["SW"].asDouble();
    Gutter.SX = gutter["SX"].asDouble();
    Gutter.Width = gutter["Width"].asDouble();
    Gutter.Manning = gutter["Manning"].asDouble();
    Gutter.LongtitudeSlope = gutter["LongtitudeSlope"].asDouble();
    return true;
}

Dom InletConfig::getConfigData() const
{
    Dom dom;
    dom["Q"] = Q;
    dom["catchment_record_hash"] = AnalysisStore::ToUtf8(catchment_record_hash);
    Dom& location = dom["Location"];
    location["InletLocation"] = static_cast<int64_t>(InletLocation);
    Dom& gutter = location["Gutter"];
    gutter["SW"] = Gutter.SW;
    gutter["SX"] = Gutter.SX;
    gutter["Width"] = Gutter.Width;
    gutter["Manning"] = Gutter.Manning;
    gutter["LongtitudeSlope"] = Gutter.LongtitudeSlope;
    return dom;
}

} // namespace analysis
} // namespace kvon
