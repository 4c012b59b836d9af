#pragma once

// Enumerated attributes of bridge and drainage assets as the translated
// texts of property panels and cards, and back. Texts are translated in the
// context "QObject"; a text is recognised only as its translation shows it.

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <QString>

#include <set>
#include <vector>

namespace kvon {

enum ConnectorPartType { ConnectorPart_NotSet = 0, ConnectorPart_Inlet = 1, ConnectorPart_Manhole = 2 };
enum GirderPlanType { GirderPlan_Straight = 0, GirderPlan_Curved = 1 };
enum GirderType { Girder_Parametric = 0, Girder_SteelPlate = 1 };
enum PileType { Pile_Steel = 0, Pile_SteelH = 1, Pile_Concrete = 2 };
enum UtilityType { Utility_NotSet = 0, Utility_Drainage = 1 };

class AssetEnumUtil {
public:
    // A value without a text gives the text of value 0.
    static QString BridgeDesignStandardType2String(ModelCore::BridgeModel::BridgeDesignStandardType value);
    static QString ConnectorPartType2String(ConnectorPartType value);
    static QString GirderContinuityType2String(ModelCore::BridgeModel::GirderContinuityType value);
    static QString GirderModelType2String(ModelCore::BridgeModel::GirderType value);
    static QString GirderPlanType2String(GirderPlanType value);
    static QString GirderType2String(GirderType value);
    static QString PileType2String(PileType value);
    static QString UtilityType2String(UtilityType value);

    // Exact, case-sensitive match of the translated texts; 0 when none.
    static ModelCore::BridgeModel::BridgeDesignStandardType String2BridgeDesignStandardType(const QString& text);
    static ConnectorPartType String2ConnectorPartType(const QString& text);
    static ModelCore::BridgeModel::GirderContinuityType String2GirderContinuityType(const QString& text);
    static ModelCore::BridgeModel::GirderType String2GirderModelType(const QString& text);
    static GirderPlanType String2GirderPlanType(const QString& text);
    static GirderType String2GirderType(const QString& text);
    static PileType String2PileType(const QString& text);
    static UtilityType String2UtilityType(const QString& text);

    // The texts a drop-down offers; the vector is emptied first.
    static void GetConnectorPartTypeSupportedValues(std::vector<QString>& values);
    static void GetGirderContinuityTypeSupportedValues(std::vector<QString>& values);
    static void GetGirderPlanTypeSupportedValues(std::vector<QString>& values);
    static void GetGirderSegmentGroupTypeSupportedValues(std::vector<QString>& values);
    static void GetPileTypeSupportedValues(std::vector<QString>& values);
    static void GetUtilityTypeSupportedValues(std::vector<QString>& values);

    // Appends the text of each member, in ascending order of value.
    static void BridgeDesignStandardTypes2String(const std::set<ModelCore::BridgeModel::BridgeDesignStandardType>& set,
                                                 std::vector<QString>& values);
    static void GirderContinuityTypes2String(const std::set<ModelCore::BridgeModel::GirderContinuityType>& set,
                                             std::vector<QString>& values);

    AssetEnumUtil() = delete;
};

} // namespace kvon
