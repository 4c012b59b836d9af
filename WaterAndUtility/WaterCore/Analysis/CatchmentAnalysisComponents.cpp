#include "CatchmentAnalysisComponents.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Hash/SHA1Util.h>
#include <Oriv_Platform/Log.h>

namespace kvon {
namespace analysis {

namespace {

bool catchmentNumberGiven(double value)
{
    return value * value > 1e-8;
}

} // namespace

bool CatchmentAnalysisResult::fromDom(const Dom& dom)
{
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
    SHA1Util sha;
    sha.append(Method);
    // The rainfall's own text joins the hash once the rainfall manager is
    // reachable from here; until then its id keeps two curves apart.
    sha.append(RainfallID);
    sha.append(&ARI, sizeof ARI);
    if (catchmentNumberGiven(Duration))
        sha.append(&Duration, sizeof Duration);
    return sha.finish().toGuid();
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
    return true;
}

Dom CatchmentConfig::getConfigData() const
{
    Dom dom;
    dom["Method"] = AnalysisStore::ToUtf8(Method);
    dom["Rainfall"]["ARI"] = ARI;
    dom["Rainfall"]["ID"] = AnalysisStore::ToUtf8(RainfallID);
    return dom;
}

} // namespace analysis
} // namespace kvon
