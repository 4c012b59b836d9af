#include "BridgeAnalysisSettings.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <cmath>
#include <utility>
#include <vector>

namespace kvon::ModelCore {

namespace {

using SettingsText = std::pair<const char*, std::wstring BridgeAnalysisSettings::*>;
using DefaultsText = std::pair<const char*, std::wstring BridgeAnalysisUserDefaults::*>;

const std::vector<SettingsText>& settingsTexts()
{
    static const std::vector<SettingsText> texts = {
        {"analysisId", &BridgeAnalysisSettings::analysisId},
        {"jobName", &BridgeAnalysisSettings::jobName},
        {"jobNumber", &BridgeAnalysisSettings::jobNumber},
        {"projectName", &BridgeAnalysisSettings::projectName},
        {"companyName", &BridgeAnalysisSettings::companyName},
        {"companyAddress", &BridgeAnalysisSettings::companyAddress},
        {"companyLogo", &BridgeAnalysisSettings::companyLogo},
        {"userName", &BridgeAnalysisSettings::userName},
        {"userInitials", &BridgeAnalysisSettings::userInitials},
    };
    return texts;
}

const std::vector<DefaultsText>& defaultsTexts()
{
    static const std::vector<DefaultsText> texts = {
        {"projectName", &BridgeAnalysisUserDefaults::projectName},
        {"companyName", &BridgeAnalysisUserDefaults::companyName},
        {"companyAddress", &BridgeAnalysisUserDefaults::companyAddress},
        {"companyLogo", &BridgeAnalysisUserDefaults::companyLogo},
        {"userName", &BridgeAnalysisUserDefaults::userName},
        {"userInitials", &BridgeAnalysisUserDefaults::userInitials},
        {"jobName", &BridgeAnalysisUserDefaults::jobName},
        {"jobNumber", &BridgeAnalysisUserDefaults::jobNumber},
    };
    return texts;
}

template <typename Record, typename Texts>
void analysisWriteTexts(const Record& record, const Texts& texts, Dom& out)
{
    for (const auto& [key, member] : texts)
        out[key] = ToUtf8(record.*member);
}

template <typename Record, typename Texts>
void analysisReadTexts(const Dom& value, const Texts& texts, Record& record)
{
    for (const auto& [key, member] : texts)
        if (value[key].isString())
            record.*member = Utf8ToW(value[key].asString());
}

bool analysisFactorUsable(double factor)
{
    return std::isfinite(factor) && factor > 0.0 && factor <= 1.0;
}

} // namespace

BridgeModel::BridgeDesignStandardType BridgeDesignStandardFrom(int64_t value,
                                                               BridgeModel::BridgeDesignStandardType fallback)
{
    return value >= BridgeModel::AASHTO_LRFD && value <= BridgeModel::Eurocode_UK
               ? static_cast<BridgeModel::BridgeDesignStandardType>(value)
               : fallback;
}

bool BridgeAnalysisSettings::setPermissibleFactor(double factor)
{
    if (!analysisFactorUsable(factor))
        return false;
    permissibleFactor = factor;
    return true;
}

Dom BridgeAnalysisSettings::toDom() const
{
    Dom out = Dom::Object();
    analysisWriteTexts(*this, settingsTexts(), out);
    out["reverseBendingPlot"] = reverseBendingPlot;
    out["harpTendons"] = harpTendons;
    out["permissibleFactor"] = permissibleFactor;
    out["designStandard"] = int(designStandard);
    out["status"] = status;
    return out;
}

BridgeAnalysisSettings BridgeAnalysisSettings::fromDom(const Dom& value)
{
    BridgeAnalysisSettings out;
    if (!value.isObject())
        return out;
    analysisReadTexts(value, settingsTexts(), out);
    out.reverseBendingPlot = value["reverseBendingPlot"].asBool(false);
    out.harpTendons = value["harpTendons"].asBool(false);
    if (value["permissibleFactor"].isNumber())
        out.setPermissibleFactor(value["permissibleFactor"].asDouble(out.permissibleFactor));
    if (value["designStandard"].isNumber())
        out.designStandard = BridgeDesignStandardFrom(value["designStandard"].asInt(0), out.designStandard);
    out.status = int(value["status"].asInt(0));
    return out;
}

bool BridgeAnalysisSettings::operator==(const BridgeAnalysisSettings& other) const
{
    return toDom().ToJson() == other.toDom().ToJson();
}

Dom BridgeAnalysisUserDefaults::toDom() const
{
    Dom out = Dom::Object();
    out["designStandard"] = int(designStandard);
    analysisWriteTexts(*this, defaultsTexts(), out);
    out["reverseBendingPlot"] = reverseBendingPlot;
    out["permissibleFactor"] = permissibleFactor;
    return out;
}

BridgeAnalysisUserDefaults BridgeAnalysisUserDefaults::fromDom(const Dom& value)
{
    BridgeAnalysisUserDefaults out;
    if (!value.isObject())
        return out;
    if (value["designStandard"].isNumber())
        out.designStandard = BridgeDesignStandardFrom(value["designStandard"].asInt(0), out.designStandard);
    analysisReadTexts(value, defaultsTexts(), out);
    out.reverseBendingPlot = value["reverseBendingPlot"].asBool(false);
    if (analysisFactorUsable(value["permissibleFactor"].asDouble(NAN)))
        out.permissibleFactor = value["permissibleFactor"].asDouble(NAN);
    return out;
}

bool BridgeAnalysisUserDefaults::operator==(const BridgeAnalysisUserDefaults& other) const
{
    return toDom().ToJson() == other.toDom().ToJson();
}

} // namespace kvon::ModelCore
