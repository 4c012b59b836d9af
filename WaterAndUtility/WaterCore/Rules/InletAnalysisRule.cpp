#include "InletAnalysisRule.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallIDFContent.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Quorv_RuleSystem/ModelTemplateDataSource.h>
#include <Quorv_RuleSystem/RuleRuntime.h>
#include <Quorv_RuleSystem/RuleSession.h>

#include <QString>

#include <stdexcept>

namespace kvon {

namespace {

// Two keys are the same within 1e-5.
bool iarSame(double a, double b)
{
    return (a - b) * (a - b) <= 1.0000000000000002e-10;
}

} // namespace

InletAnalysisRule::InletAnalysisRule() : m_session(RuleSystem::Utils::CreateRuleRuntime()->CreateRuleSession()) {}

InletAnalysisRule::~InletAnalysisRule() = default;

bool InletAnalysisRule::initialize(const std::wstring& standardFolder)
{
    // No folder is no template: a relative "Standards/Drainage" would be
    // looked for wherever the process happens to run.
    const std::wstring folder = File::ConcatPaths(standardFolder, L"Standards/Drainage");
    if (standardFolder.empty() || !File::Exists(File::ConcatPaths(folder, L"InletAnalysis.template"))) {
        KVON_LOG(Log::Error, "The template file does not exist.");
        return false;
    }
    try {
        m_session->AddDataSource(RuleSystem::ModelTemplateDataSource(L"InletAnalysis.template", folder, {}, {}));
        m_ari = evaluateARI();
        m_inletCatchmentToC = evaluateInletCatchmentToC();
        m_intensityKeyReturnPeriod = m_ari;
        m_intensityKeyToC = m_inletCatchmentToC;
        m_rainfallIntensity = evaluateRainfallIntensity(m_ari, m_inletCatchmentToC);
        evaluateRunoffManningCoefficient(std::wstring(), m_runoffCoefficient, m_manningCoefficient);
        m_crossSlopeX = evaluateCrossSlopeX();
        m_crossSlopeW = evaluateCrossSlopeW();
        m_gutterWidth = evaluateGutterWidth();
        m_maxAllowableSpread = evaluateMaxAllowableSpread(L"Freeway", 45.0, 8.0, 0.0, false);
        return true;
    } catch (...) {
        KVON_LOG(Log::Error, "Exception: Failed to initialize.");
    }
    return false;
}

double InletAnalysisRule::rainfallIntensity(double returnPeriod, double timeOfConcentration)
{
    if (iarSame(returnPeriod, m_intensityKeyReturnPeriod) && iarSame(timeOfConcentration, m_intensityKeyToC))
        return m_rainfallIntensity;
    m_intensityKeyReturnPeriod = returnPeriod;
    m_intensityKeyToC = timeOfConcentration;
    m_rainfallIntensity = evaluateRainfallIntensity(returnPeriod, timeOfConcentration);
    return m_rainfallIntensity;
}

double InletAnalysisRule::runoffCoefficient(const std::wstring& material)
{
    if (material != m_materialKey) {
        m_materialKey = material;
        evaluateRunoffManningCoefficient(material, m_runoffCoefficient, m_manningCoefficient);
    }
    return m_runoffCoefficient;
}

std::wstring InletAnalysisRule::componentSurfaceMaterial(const std::wstring& definitionId,
                                                         const std::wstring& materialId)
{
    if (!materialId.empty()) {
        const std::wstring surface = evaluateMaterialSurface(materialId);
        if (!surface.empty())
            return surface;
    }
    try {
        m_session->Reset();
        const RuleSystem::RuleValueMap result =
            m_session->Evaluate("ComponentSurface", {{"definition", ToUtf8(definitionId)}}, {"material", "resolved"}, false);
        const auto resolved = result.find("resolved");
        const auto material = result.find("material");
        if (resolved != result.end() && resolved->second.asTruth() && material != result.end())
            return Utf8ToW(material->second.asText());
    } catch (...) {
        KVON_LOG(Log::Warning, "Failed to get the surface of a road component from the inlet rule.");
    }
    return L"DEFAULT";
}

std::wstring InletAnalysisRule::evaluateMaterialSurface(const std::wstring& materialId)
{
    try {
        // Every row: those for this very id, and those matched by a word of
        // the material's name (the last part of its id), in the rule's order.
        m_session->Reset();
        const RuleSystem::RuleValueMap result =
            m_session->Evaluate("MaterialSurface", {{"material", ToUtf8(materialId)}}, {"keyword", "surface"}, true);
        const auto keywords = result.find("keyword");
        const auto surfaces = result.find("surface");
        if (keywords == result.end() || surfaces == result.end())
            return std::wstring();
        const RuleSystem::RuleValueList& words = keywords->second.list();
        const RuleSystem::RuleValueList& materials = surfaces->second.list();
        const size_t slash = materialId.find_last_of(L'/');
        const QString name = QString::fromStdWString(slash == std::wstring::npos ? materialId
                                                                                 : materialId.substr(slash + 1));
        for (size_t i = 0; i < words.size() && i < materials.size(); ++i) {
            const bool byId = words[i].isNull();
            const QString word = byId ? QString() : QString::fromStdString(words[i].asText());
            if ((byId || (!word.isEmpty() && name.contains(word, Qt::CaseInsensitive))) && !materials[i].isNull())
                return Utf8ToW(materials[i].asText());
        }
    } catch (const std::invalid_argument&) {
        // A standard without the table names no material surfaces.
    } catch (...) {
        KVON_LOG(Log::Warning, "Failed to get the surface of a material from the inlet rule.");
    }
    return std::wstring();
}

double InletAnalysisRule::manningCoefficient(const std::wstring& material)
{
    runoffCoefficient(material);
    return m_manningCoefficient;
}

double InletAnalysisRule::maxAllowableSpread(const std::wstring& roadType, double designSpeed, double laneWidth,
                                             double shoulderWidth, bool sag)
{
    if (roadType == m_spreadKeyRoadType && iarSame(designSpeed, m_spreadKeyDesignSpeed)
        && iarSame(laneWidth, m_spreadKeyLaneWidth) && iarSame(shoulderWidth, m_spreadKeyShoulderWidth)
        && sag == m_spreadKeySag)
        return m_maxAllowableSpread;
    m_spreadKeyRoadType = roadType;
    m_spreadKeyDesignSpeed = designSpeed;
    m_spreadKeyLaneWidth = laneWidth;
    m_spreadKeyShoulderWidth = shoulderWidth;
    m_spreadKeySag = sag;
    m_maxAllowableSpread = evaluateMaxAllowableSpread(roadType, designSpeed, laneWidth, shoulderWidth, sag);
    return m_maxAllowableSpread;
}

bool InletAnalysisRule::query(const char* table, const RuleSystem::RuleValueMap& arguments,
                              const std::vector<std::string>& names, std::vector<double>& values,
                              const char* failure)
{
    values.assign(names.size(), 0.0);
    try {
        std::vector<std::string> outputs = names;
        outputs.push_back("resolved");
        m_session->Reset();
        const RuleSystem::RuleValueMap result = m_session->Evaluate(table, arguments, outputs, false);
        const auto resolved = result.find("resolved");
        if (result.empty() || resolved == result.end() || !resolved->second.asTruth())
            return false;
        std::vector<double> read;
        for (const std::string& name : names) {
            const auto found = result.find(name);
            read.push_back(found == result.end() ? 0.0 : found->second.asNumber());
        }
        values = read;
        return true;
    } catch (...) {
        KVON_LOG(Log::Warning, failure);
    }
    return false;
}

double InletAnalysisRule::querySingle(const char* table, const RuleSystem::RuleValueMap& arguments, const char* name,
                                      const char* failure)
{
    std::vector<double> values;
    query(table, arguments, {name}, values, failure);
    return values.front();
}

double InletAnalysisRule::evaluateARI()
{
    return querySingle("ARI", {{"road_type", "Freeway"}}, "ari", "Failed to get information of ARI from CLIPS file.");
}

double InletAnalysisRule::evaluateInletCatchmentToC()
{
    return querySingle("ToC", {{"material", "ASPHALT"}}, "toc",
                       "Failed to get information of Inlet Catchment ToC from CLIPS file.");
}

double InletAnalysisRule::evaluateCrossSlopeX()
{
    return querySingle("CrossSlopeX", {{"road_type", "Freeway"}}, "slope",
                       "Failed to get information of CrossSlopeX from CLIPS file.");
}

double InletAnalysisRule::evaluateCrossSlopeW()
{
    return querySingle("CrossSlopeW", {{"road_type", "Freeway"}}, "slope",
                       "Failed to get information of CrossSlopeW from CLIPS file.");
}

double InletAnalysisRule::evaluateGutterWidth()
{
    return querySingle("GutterWidth", {{"road_type", "Freeway"}}, "width",
                       "Failed to get information of GutterWidth from CLIPS file.");
}

double InletAnalysisRule::evaluateMaxAllowableSpread(const std::wstring& roadType, double designSpeed,
                                                     double laneWidth, double shoulderWidth, bool sag)
{
    const RuleSystem::RuleValueMap arguments{{"road_type", ToUtf8(roadType)},
                                             {"design_speed", designSpeed},
                                             {"lane_width", laneWidth},
                                             {"shoulder_width", shoulderWidth},
                                             {"sag", sag ? "TRUE" : "FALSE"}};
    return querySingle("MaxAllowableSpread", arguments, "spread",
                       "Failed to get information of MaxAllowableSpread from CLIPS file.");
}

double InletAnalysisRule::evaluateRainfallIntensity(double returnPeriod, double timeOfConcentration)
{
    const RainfallIDFContent idf(RainfallIDFContent::IDFDataType_ReturnPeriodYearBDE);
    const double d = idf.calculateIntensity(returnPeriod, timeOfConcentration);
    if (d * d > 1.0000000000000002e-10)
        return d;
    // The rule's table answers for the period and duration asked, not for a
    // fixed period.
    std::vector<double> values;
    if (query("RainfallIntensity", {{"ari", returnPeriod}, {"toc", timeOfConcentration}}, {"intensity"}, values,
              "Failed to get information of rainfallIntensity from CLIPS file."))
        return values.front();
    return d;
}

bool InletAnalysisRule::evaluateRunoffManningCoefficient(const std::wstring& material, double& runoff,
                                                         double& manning)
{
    runoff = 0.0;
    manning = 0.0;
    // The material is a typed text argument compared with the rule's own
    // texts; it is never quoted into rule source.
    const std::string name = material.empty() ? std::string("DEFAULT") : ToUtf8(material);
    std::vector<double> values;
    if (!query("RunoffManningCoeff", {{"material", name}}, {"runoff_coefficient", "manning_coefficient"}, values,
               "Failed to get information of Manning Coefficient from CLIPS file."))
        return false;
    runoff = values[0];
    manning = values[1];
    return true;
}

} // namespace kvon
