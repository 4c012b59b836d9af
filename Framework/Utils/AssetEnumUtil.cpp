/*
 * Converts enumerated asset attributes to display texts and back by position: each private list
 * holds the texts of one enumeration in the order of its values, and both directions index or
 * search that same list. The lists are rebuilt on every call, so the texts follow the translation
 * installed at that moment. Reordering a list, or inserting a text anywhere but at its end,
 * changes which value a text stands for.
 */
#include "AssetEnumUtil.h"

#include <QObject>

#include <initializer_list>

namespace kvon {

namespace {

// The texts of values 0, 1, 2, ... in order, translated now.
std::vector<QString> assetEnumTexts(std::initializer_list<const char*> sources)
{
    // QT_TR_NOOP at the callers only marks the literals for extraction; the translation itself
    // happens here, through QObject::tr.
    std::vector<QString> texts;
    for (const char* source : sources)
        texts.push_back(QObject::tr(source));
    return texts;
}

QString assetEnumText(const std::vector<QString>& texts, int value)
{
    // The size is cast to int so that a negative value is compared as negative. With the two
    // girder texts, 1 gives "Steel Plate", while 2 and -1 both give "Parametric". The list must
    // not be empty, because the fallback reads its first element.
    return value >= 0 && value < int(texts.size()) ? texts[size_t(value)] : texts.front();
}

int assetEnumValue(const std::vector<QString>& texts, const QString& text)
{
    // The first match wins, so if a translation renders two texts alike, the lower value is
    // returned. Untranslated, "Steel H" among the piles gives 1.
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text)
            return int(i);
    // The same result as a match of the first text; a caller cannot tell an unknown text from
    // value 0.
    return 0;
}

void assetEnumList(std::vector<QString>& values, std::initializer_list<const char*> sources)
{
    // The assignment replaces whatever the vector held before.
    values = assetEnumTexts(sources);
}

std::vector<QString> assetEnumStandards()
{
    // Positions must agree with the numbering of the ModelCore enumeration: the text at position
    // 3, "Eurocode", is used for value 3.
    return assetEnumTexts({QT_TR_NOOP("AASHTO LRFD"), QT_TR_NOOP("Australian"), QT_TR_NOOP("British"),
                           QT_TR_NOOP("Eurocode"), QT_TR_NOOP("Eurocode FR"), QT_TR_NOOP("Eurocode IE"),
                           QT_TR_NOOP("Eurocode SE"), QT_TR_NOOP("Eurocode UK")});
}
std::vector<QString> assetEnumConnectorParts()
{
    return assetEnumTexts({QT_TR_NOOP("<Not Set>"), QT_TR_NOOP("Inlet"), QT_TR_NOOP("Manhole")});
}
std::vector<QString> assetEnumContinuities()
{
    // This is the order of values, with "Deck Only" as 0. The drop-down list in
    // GetGirderContinuityTypeSupportedValues has an order of its own.
    return assetEnumTexts({QT_TR_NOOP("Deck Only"), QT_TR_NOOP("Simply Supported"), QT_TR_NOOP("Deck and Girders")});
}
std::vector<QString> assetEnumGirders()
{
    // Shared by two separate enumerations, ModelCore's GirderType and kvon::GirderType, as well as
    // the segment group drop-down; a change here affects all of them.
    return assetEnumTexts({QT_TR_NOOP("Parametric"), QT_TR_NOOP("Steel Plate")});
}
std::vector<QString> assetEnumPlans()
{
    return assetEnumTexts({QT_TR_NOOP("Straight"), QT_TR_NOOP("Curved")});
}
std::vector<QString> assetEnumPiles()
{
    return assetEnumTexts({QT_TR_NOOP("Steel"), QT_TR_NOOP("Steel H"), QT_TR_NOOP("Concrete")});
}
std::vector<QString> assetEnumUtilities()
{
    return assetEnumTexts({QT_TR_NOOP("<Not Set>"), QT_TR_NOOP("Drainage")});
}

} // namespace

QString AssetEnumUtil::BridgeDesignStandardType2String(ModelCore::BridgeModel::BridgeDesignStandardType value)
{
    return assetEnumText(assetEnumStandards(), value);
}
QString AssetEnumUtil::ConnectorPartType2String(ConnectorPartType value)
{
    return assetEnumText(assetEnumConnectorParts(), value);
}
QString AssetEnumUtil::GirderContinuityType2String(ModelCore::BridgeModel::GirderContinuityType value)
{
    return assetEnumText(assetEnumContinuities(), value);
}
QString AssetEnumUtil::GirderModelType2String(ModelCore::BridgeModel::GirderType value)
{
    return assetEnumText(assetEnumGirders(), value);
}
QString AssetEnumUtil::GirderPlanType2String(GirderPlanType value)
{
    return assetEnumText(assetEnumPlans(), value);
}
QString AssetEnumUtil::GirderType2String(kvon::GirderType value)
{
    return assetEnumText(assetEnumGirders(), value);
}
QString AssetEnumUtil::PileType2String(PileType value)
{
    return assetEnumText(assetEnumPiles(), value);
}
QString AssetEnumUtil::UtilityType2String(UtilityType value)
{
    return assetEnumText(assetEnumUtilities(), value);
}

ModelCore::BridgeModel::BridgeDesignStandardType AssetEnumUtil::String2BridgeDesignStandardType(const QString& text)
{
    // The cast is unchecked, but assetEnumValue returns only positions in the list, here 0 to 7.
    return ModelCore::BridgeModel::BridgeDesignStandardType(assetEnumValue(assetEnumStandards(), text));
}
ConnectorPartType AssetEnumUtil::String2ConnectorPartType(const QString& text)
{
    return ConnectorPartType(assetEnumValue(assetEnumConnectorParts(), text));
}
ModelCore::BridgeModel::GirderContinuityType AssetEnumUtil::String2GirderContinuityType(const QString& text)
{
    return ModelCore::BridgeModel::GirderContinuityType(assetEnumValue(assetEnumContinuities(), text));
}
ModelCore::BridgeModel::GirderType AssetEnumUtil::String2GirderModelType(const QString& text)
{
    return ModelCore::BridgeModel::GirderType(assetEnumValue(assetEnumGirders(), text));
}
GirderPlanType AssetEnumUtil::String2GirderPlanType(const QString& text)
{
    return GirderPlanType(assetEnumValue(assetEnumPlans(), text));
}
kvon::GirderType AssetEnumUtil::String2GirderType(const QString& text)
{
    return kvon::GirderType(assetEnumValue(assetEnumGirders(), text));
}
PileType AssetEnumUtil::String2PileType(const QString& text)
{
    return PileType(assetEnumValue(assetEnumPiles(), text));
}
UtilityType AssetEnumUtil::String2UtilityType(const QString& text)
{
    return UtilityType(assetEnumValue(assetEnumUtilities(), text));
}

void AssetEnumUtil::GetConnectorPartTypeSupportedValues(std::vector<QString>& values)
{
    values = assetEnumConnectorParts();
}
void AssetEnumUtil::GetGirderContinuityTypeSupportedValues(std::vector<QString>& values)
{
    // "Simply Supported" comes first here although its value is 1. A row number in this list is
    // therefore not the enumeration value; convert the chosen text with
    // String2GirderContinuityType. The words must match those in assetEnumContinuities, or that
    // lookup falls back to 0.
    assetEnumList(values, {QT_TR_NOOP("Simply Supported"), QT_TR_NOOP("Deck Only"), QT_TR_NOOP("Deck and Girders")});
}
void AssetEnumUtil::GetGirderPlanTypeSupportedValues(std::vector<QString>& values)
{
    values = assetEnumPlans();
}
void AssetEnumUtil::GetGirderSegmentGroupTypeSupportedValues(std::vector<QString>& values)
{
    values = assetEnumGirders();
}
void AssetEnumUtil::GetPileTypeSupportedValues(std::vector<QString>& values)
{
    values = assetEnumPiles();
}
void AssetEnumUtil::GetUtilityTypeSupportedValues(std::vector<QString>& values)
{
    values = assetEnumUtilities();
}

void AssetEnumUtil::BridgeDesignStandardTypes2String(const std::set<ModelCore::BridgeModel::BridgeDesignStandardType>& set,
                                                     std::vector<QString>& values)
{
    // Unlike the drop-down getters, this keeps what the vector already holds. A member without a
    // text adds the text of value 0, so the output has one entry per member and may contain
    // repeats.
    for (ModelCore::BridgeModel::BridgeDesignStandardType value : set)
        values.push_back(BridgeDesignStandardType2String(value));
}
void AssetEnumUtil::GirderContinuityTypes2String(const std::set<ModelCore::BridgeModel::GirderContinuityType>& set,
                                                 std::vector<QString>& values)
{
    for (ModelCore::BridgeModel::GirderContinuityType value : set)
        values.push_back(GirderContinuityType2String(value));
}

} // namespace kvon
