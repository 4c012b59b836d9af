#include "BridgeGirderDesignImp.h"

#include <BridgeStructure/analysis/BridgeAnalysisConstants.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QCoreApplication>

namespace kvon {

namespace {

using BridgeAnalysis::BridgeDesignAUSLSComb1;
using BridgeAnalysis::BridgeDesignAUSLSComb2;
using BridgeAnalysis::BridgeDesignAUULSComb1;
using BridgeAnalysis::BridgeDesignAUULSComb2;
using BridgeAnalysis::BridgeDesignEUGroupGr1a;
using BridgeAnalysis::BridgeDesignEUGroupGr1b_5;

// One ratio row's texts: the name while the toggle is off, while it is on
// (null: the same), the description, and the combination or group that
// fills their %1.
struct DesignRow {
    int type;
    const char* name;
    const char* longName;
    const char* description;
    const char* (*fill)();
};

template <size_t N>
const DesignRow* designRow(const DesignRow (&rows)[N], BridgeDesignStandardRatioType type)
{
    for (const DesignRow& row : rows)
        if (row.type == static_cast<int>(type))
            return &row;
    return nullptr;
}

QString designText(const char* context, const char* text, const DesignRow& row)
{
    const QString translated = QCoreApplication::translate(context, text);
    return row.fill && translated.contains(QLatin1String("%1")) ? translated.arg(QString::fromUtf8(row.fill()))
                                                                 : translated;
}

template <size_t N>
QString designName(const char* context, const DesignRow (&rows)[N], BridgeDesignStandardRatioType type)
{
    const DesignRow* row = designRow(rows, type);
    if (!row)
        return QStringLiteral(" ");
    // Read at each call: a toggle changed while the program runs shows at
    // the card's next refresh.
    const bool longer = FeatureToggles::isEnabled<FeatureToggles::Bridges>(1);
    return designText(context, longer && row->longName ? row->longName : row->name, *row);
}

template <size_t N>
QString designDescription(const char* context, const DesignRow (&rows)[N], BridgeDesignStandardRatioType type)
{
    const DesignRow* row = designRow(rows, type);
    return row ? designText(context, row->description, *row) : QStringLiteral(" ");
}

// The texts shared by every prestressed family: the three stages.
#define ORIV_PT_STAGES(C)                                                                                        \
    {0, QT_TRANSLATE_NOOP(C, "Prestress Transfer"), nullptr,                                                     \
     QT_TRANSLATE_NOOP(C, "Performance ratio for design at transfer of prestress to the girder stage"), nullptr}, \
        {1, QT_TRANSLATE_NOOP(C, "Erection Stage"), nullptr,                                                     \
         QT_TRANSLATE_NOOP(C, "Performance ratio for design on placing the precast girder into position"),       \
         nullptr},                                                                                               \
        {2, QT_TRANSLATE_NOOP(C, "Construction Stage"), nullptr,                                                 \
         QT_TRANSLATE_NOOP(C, "Performance ratio for design on casting the deck slab (and diaphragms where "     \
                              "applicable)"),                                                                    \
         nullptr}

const DesignRow kPTAU[] = {
    ORIV_PT_STAGES("BridgeGirderDesignImpPTAU"),
    {3, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: ULS: Sag: 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: ULS: Sag: Combination 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Ultimate Limit State design, maximum sagging, combination '%1'"),
     &BridgeDesignAUULSComb1},
    {4, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: ULS: Hog: 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: ULS: Hog: Combination 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Ultimate Limit State design, maximum hogging, combination '%1'"),
     &BridgeDesignAUULSComb1},
    {5, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: SLS: Sag: 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: SLS: Sag: Combination 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Serviceability Limit State design, maximum sagging, combination '%1'"),
     &BridgeDesignAUSLSComb1},
    {6, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: SLS: Hog: 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: SLS: Hog: Combination 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Serviceability Limit State design, maximum hogging, combination '%1'"),
     &BridgeDesignAUSLSComb1},
    {7, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Shear: 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Shear: Combination 1"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Performance ratio for Shear design, combination '%1'"),
     &BridgeDesignAUULSComb1},
    {8, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: ULS: Sag: 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: ULS: Sag: Combination 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Ultimate Limit State design, maximum sagging, combination '%1'"),
     &BridgeDesignAUULSComb2},
    {9, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: ULS: Hog: 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: ULS: Hog: Combination 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Ultimate Limit State design, maximum hogging, combination '%1'"),
     &BridgeDesignAUULSComb2},
    {10, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: SLS: Sag: 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: SLS: Sag: Combination 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Serviceability Limit State design, maximum sagging, combination '%1'"),
     &BridgeDesignAUSLSComb2},
    {11, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Bending: SLS: Hog: 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Live Load Bending: SLS: Hog: Combination 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU",
                       "Performance ratio for Serviceability Limit State design, maximum hogging, combination '%1'"),
     &BridgeDesignAUSLSComb2},
    {12, QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Shear: 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Shear: Combination 2"),
     QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTAU", "Performance ratio for Shear design, combination '%1'"),
     &BridgeDesignAUULSComb2},
};

#define ORIV_EU(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTEU", text)
const DesignRow kPTEU[] = {
    ORIV_PT_STAGES("BridgeGirderDesignImpPTEU"),
    {3, ORIV_EU("Live Bending: ULS: +ve: g1a"), ORIV_EU("Live Load Bending: ULS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State: Persistent/Transient design, maximum positive bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1a},
    {4, ORIV_EU("Live Bending: ULS: -ve: g1a"), ORIV_EU("Live Load Bending: ULS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State: Persistent/Transient design, maximum negative bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1a},
    {5, ORIV_EU("Live Bending: SLS: +ve: g1a"), ORIV_EU("Live Load Bending: SLS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability Limit State: Characteristic design, maximum positive bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1a},
    {6, ORIV_EU("Live Bending: SLS: -ve: g1a"), ORIV_EU("Live Load Bending: SLS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability Limit State: Characteristic design, maximum negative bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1a},
    {7, ORIV_EU("Shear: g1a"), ORIV_EU("Shear: Group: %1"),
     ORIV_EU("Performance ratio for Shear design at Ultimate Limit State: Persistent/Transient for group %1"),
     &BridgeDesignEUGroupGr1a},
    {8, ORIV_EU("Live Bending: ULS: +ve: g1b-5"), ORIV_EU("Live Load Bending: ULS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State: Persistent/Transient design, maximum positive bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {9, ORIV_EU("Live Bending: ULS: -ve: g1b-5"), ORIV_EU("Live Load Bending: ULS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State: Persistent/Transient design, maximum negative bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {10, ORIV_EU("Live Bending: SLS: +ve: g1b-5"), ORIV_EU("Live Load Bending: SLS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability Limit State: Characteristic design, maximum positive bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {11, ORIV_EU("Live Bending: SLS: -ve: g1b-5"), ORIV_EU("Live Load Bending: SLS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability Limit State: Characteristic design, maximum negative bending, "
             "group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {12, ORIV_EU("Shear: g1b-5"), ORIV_EU("Shear: Group %1"),
     ORIV_EU("Performance ratio for Shear design at Ultimate Limit State: Persistent/Transient for group %1"),
     &BridgeDesignEUGroupGr1b_5},
};
#undef ORIV_EU

#define ORIV_UK(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTUK", text)
const DesignRow kPTUK[] = {
    ORIV_PT_STAGES("BridgeGirderDesignImpPTUK"),
    {3, ORIV_UK("Live Bending: ULS: Sag: C1"), ORIV_UK("Live Load Bending: ULS: Sag: Combination 1"),
     ORIV_UK("Performance ratio for Ultimate Limit State design, maximum sagging, combination 1"), nullptr},
    {4, ORIV_UK("Live Bending: ULS: Hog: C1"), ORIV_UK("Live Load Bending: ULS: Hog: Combination 1"),
     ORIV_UK("Performance ratio for Ultimate Limit State state design, maximum hogging, combination 1"), nullptr},
    {5, ORIV_UK("Live Bending: SLS: Sag: C1"), ORIV_UK("Live Load Bending: SLS: Sag: Combination 1"),
     ORIV_UK("Performance ratio for Serviceability Limit State design, maximum sagging, combination 1"), nullptr},
    {6, ORIV_UK("Live Bending: SLS: Hog: C1"), ORIV_UK("Live Load Bending: SLS: Hog: Combination 1"),
     ORIV_UK("Performance ratio for Serviceability Limit State design, maximum hogging, combination 1"), nullptr},
    {7, ORIV_UK("Shear"), nullptr, ORIV_UK("Performance ratio for Shear design"), nullptr},
    {8, ORIV_UK("Live Bending: ULS: Sag: C3"), ORIV_UK("Live Load Bending: ULS: Sag: Combination 3"),
     ORIV_UK("Performance ratio for Ultimate Limit State design, maximum sagging, combination 3"), nullptr},
    {9, ORIV_UK("Live Bending: ULS: Hog: C3"), ORIV_UK("Live Load Bending: ULS: Hog: Combination 3"),
     ORIV_UK("Performance ratio for Ultimate Limit State design, maximum hogging, combination 3"), nullptr},
    {10, ORIV_UK("Live Bending: SLS: Sag: C3"), ORIV_UK("Live Load Bending: SLS: Sag: Combination 3"),
     ORIV_UK("Performance ratio for Serviceability Limit State design, maximum sagging, combination 3"), nullptr},
    {11, ORIV_UK("Live Bending: SLS: Hog: C3"), ORIV_UK("Live Load Bending: SLS: Hog: Combination 3"),
     ORIV_UK("Performance ratio for Serviceability Limit State design, maximum hogging, combination 3"), nullptr},
};
#undef ORIV_UK

#define ORIV_US(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpPTUS", text)
const DesignRow kPTUS[] = {
    ORIV_PT_STAGES("BridgeGirderDesignImpPTUS"),
    {3, ORIV_US("Live Bending: Strength I: +ve"), ORIV_US("Live Load Bending: Strength I: +ve"),
     ORIV_US("Performance ratio for Strength I Limit State design for maximum positive bending"), nullptr},
    {4, ORIV_US("Live Bending: Strength I: -ve"), ORIV_US("Live Load Bending: Strength I: -ve"),
     ORIV_US("Performance ratio for Strength I Limit State design for maximum negative bending"), nullptr},
    {5, ORIV_US("Live Bending: Service I/III: +ve"), ORIV_US("Live Load Bending: Service I/III: +ve"),
     ORIV_US("Performance ratio for Service I/III Limit State design for maximum positive bending"), nullptr},
    {6, ORIV_US("Live Bending: Service I/III: -ve"), ORIV_US("Live Load Bending: Service I/III: -ve"),
     ORIV_US("Performance ratio for Service I/III Limit State design for maximum negative bending"), nullptr},
    {7, ORIV_US("Shear"), nullptr, ORIV_US("Performance ratio for Shear design"), nullptr},
};
#undef ORIV_US
#undef ORIV_PT_STAGES

#define ORIV_EU(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpSCEU", text)
const DesignRow kSCEU[] = {
    {13, ORIV_EU("Construction Stage"), nullptr, ORIV_EU("Performance ratio for Construction Stage design"), nullptr},
    {14, ORIV_EU("Live Bending: ULS: +ve: g1a"), ORIV_EU("Live Load Bending: ULS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State design, maximum sagging, group %1"), &BridgeDesignEUGroupGr1a},
    {15, ORIV_EU("Live Bending: ULS: -ve: g1a"), ORIV_EU("Live Load Bending: ULS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate Limit State design, maximum hogging, group %1"), &BridgeDesignEUGroupGr1a},
    {16, ORIV_EU("Live Bending: SLS: +ve: g1a"), ORIV_EU("Live Load Bending: SLS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability state design, maximum sagging, group %1"), &BridgeDesignEUGroupGr1a},
    {17, ORIV_EU("Live Bending: SLS: -ve: g1a"), ORIV_EU("Live Load Bending: SLS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability state design, maximum hogging, group %1"), &BridgeDesignEUGroupGr1a},
    {18, ORIV_EU("Shear: g1a"), ORIV_EU("Shear: Group %1"), ORIV_EU("Performance ratio for Shear design for group %1"),
     &BridgeDesignEUGroupGr1a},
    {19, ORIV_EU("Interface Shear: g1a"), ORIV_EU("Interface Shear: Group %1"),
     ORIV_EU("Performance ratio for Interface Shear design for group %1"), &BridgeDesignEUGroupGr1a},
    {20, ORIV_EU("Live Bending: ULS: +ve: g1b-5"), ORIV_EU("Live Load Bending: ULS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate state design, maximum sagging, group %1"), &BridgeDesignEUGroupGr1b_5},
    {21, ORIV_EU("Live Bending: ULS: -ve: g1b-5"), ORIV_EU("Live Load Bending: ULS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Ultimate state design, maximum hogging, group %1"), &BridgeDesignEUGroupGr1b_5},
    {22, ORIV_EU("Live Bending: SLS: +ve: g1b-5"), ORIV_EU("Live Load Bending: SLS: +ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability state design, maximum sagging, group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {23, ORIV_EU("Live Bending: SLS: -ve: g1b-5"), ORIV_EU("Live Load Bending: SLS: -ve: Group %1"),
     ORIV_EU("Performance ratio for Serviceability state design, maximum hogging, group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {24, ORIV_EU("Shear: g1b-5"), ORIV_EU("Shear: Group %1"), ORIV_EU("Performance ratio for Shear design for group %1"),
     &BridgeDesignEUGroupGr1b_5},
    {25, ORIV_EU("Interface Shear: g1b-5"), ORIV_EU("Interface Shear: Group %1"),
     ORIV_EU("Performance ratio for Interface Shear design for group %1"), &BridgeDesignEUGroupGr1b_5},
};
#undef ORIV_EU

#define ORIV_UK(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpSCUK", text)
const DesignRow kSCUK[] = {
    {13, ORIV_UK("Construction Stage"), nullptr, ORIV_UK("Performance ratio for Construction Stage design"), nullptr},
    {14, ORIV_UK("Live Bending: ULS: Sag: C1"), ORIV_UK("Live Load Bending: ULS: Sag: Combination 1"),
     ORIV_UK("Performance ratio for Ultimate Limit State design, maximum sagging, combination 1"), nullptr},
    {15, ORIV_UK("Live Bending: ULS: Hog: C1"), ORIV_UK("Live Load Bending: ULS: Hog: Combination 1"),
     ORIV_UK("Performance ratio for Ultimate Limit State design, maximum hogging, combination 1"), nullptr},
    {16, ORIV_UK("Live Bending: SLS: Sag: C1"), ORIV_UK("Live Load Bending: SLS: Sag: Combination 1"),
     ORIV_UK("Performance ratio for Serviceability state design, maximum sagging, combination 1"), nullptr},
    {17, ORIV_UK("Live Bending: SLS: Hog: C1"), ORIV_UK("Live Load Bending: SLS: Hog: Combination 1"),
     ORIV_UK("Performance ratio for Serviceability state design, maximum hogging, combination 1"), nullptr},
    {18, ORIV_UK("Shear"), nullptr, ORIV_UK("Performance ratio for Shear design"), nullptr},
    {19, ORIV_UK("Longitudinal Shear"), nullptr, ORIV_UK("Performance ratio for Longitudinal Shear design"), nullptr},
    {20, ORIV_UK("Live Bending: ULS: Sag: C3"), ORIV_UK("Live Load Bending: ULS: Sag: Combination 3"),
     ORIV_UK("Performance ratio for Ultimate state design, maximum sagging, combination 3"), nullptr},
    {21, ORIV_UK("Live Bending: ULS: Hog: C3"), ORIV_UK("Live Load Bending: ULS: Hog: Combination 3"),
     ORIV_UK("Performance ratio for Ultimate state design, maximum hogging, combination 3"), nullptr},
    {22, ORIV_UK("Live Bending: SLS: Sag: C3"), ORIV_UK("Live Load Bending: SLS: Sag: Combination 3"),
     ORIV_UK("Performance ratio for Serviceability state design, maximum sagging, combination 3"), nullptr},
    {23, ORIV_UK("Live Bending: SLS: Hog: C3"), ORIV_UK("Live Load Bending: SLS: Hog: Combination 3"),
     ORIV_UK("Performance ratio for Serviceability state design, maximum hogging, combination 3"), nullptr},
};
#undef ORIV_UK

#define ORIV_US(text) QT_TRANSLATE_NOOP("BridgeGirderDesignImpSCUS", text)
const DesignRow kSCUS[] = {
    {13, ORIV_US("Constructibility"), nullptr, ORIV_US("Performance ratio for Constructibility design"), nullptr},
    {14, ORIV_US("Live Bending: Strength I: +ve"), ORIV_US("Live Load Bending: Strength I: +ve"),
     ORIV_US("Performance ratio for Strength I Limit State design for maximum positive bending"), nullptr},
    {15, ORIV_US("Live Bending: Strength I: -ve"), ORIV_US("Live Load Bending: Strength I: -ve"),
     ORIV_US("Performance ratio for Strength I Limit State design for maximum negative bending"), nullptr},
    {16, ORIV_US("Live Bending: Service II: +ve"), ORIV_US("Live Load Bending: Service II: +ve"),
     ORIV_US("Performance ratio for Service II Limit State design for maximum positive bending"), nullptr},
    {17, ORIV_US("Live Bending: Service II: -ve"), ORIV_US("Live Load Bending: Service II: -ve"),
     ORIV_US("Performance ratio for Service II Limit State design for maximum negative bending"), nullptr},
    {18, ORIV_US("Shear"), nullptr, ORIV_US("Performance ratio for Shear design"), nullptr},
    {19, ORIV_US("Interface Shear: Strength I"), nullptr,
     ORIV_US("Performance ratio for Interface Shear Transfer Strength Limit State design"), nullptr},
    {25, ORIV_US("Interface Shear: Fatigue"), nullptr,
     ORIV_US("Performance ratio for Interface Shear Transfer Fatigue Limit State design"), nullptr},
};
#undef ORIV_US

} // namespace

BridgeGirderDesignImp::~BridgeGirderDesignImp() = default;

std::shared_ptr<BridgeGirderDesignImp> BridgeGirderDesignImp::Create(
    ModelCore::BridgeModel::GirderDesignType girderType, BridgeCountryType country)
{
    std::shared_ptr<BridgeGirderDesignImp> made;
    if (girderType == ModelCore::BridgeModel::PT_BEAM) {
        switch (country) {
        case BridgeCountryType::British: made = std::make_shared<BridgeGirderDesignImpPTUK>(); break;
        case BridgeCountryType::Australian: made = std::make_shared<BridgeGirderDesignImpPTAU>(); break;
        case BridgeCountryType::Eurocode: made = std::make_shared<BridgeGirderDesignImpPTEU>(); break;
        case BridgeCountryType::AASHTO: made = std::make_shared<BridgeGirderDesignImpPTUS>(); break;
        default: break;
        }
    } else if (girderType == ModelCore::BridgeModel::SC_BEAM) {
        switch (country) {
        case BridgeCountryType::British: made = std::make_shared<BridgeGirderDesignImpSCUK>(); break;
        case BridgeCountryType::Eurocode: made = std::make_shared<BridgeGirderDesignImpSCEU>(); break;
        case BridgeCountryType::AASHTO: made = std::make_shared<BridgeGirderDesignImpSCUS>(); break;
        default: break;
        }
    }
    if (made)
        made->designTypes = BridgeDesignStandardRatio::getDesignTypes(girderType, country);
    return made;
}

BridgeCountryType BridgeGirderDesignImp::countryOf(ModelCore::BridgeModel::BridgeDesignStandardType standard)
{
    return BridgeDesignStandardRatio::countryOf(standard);
}

#define ORIV_GIRDER_DESIGN_TEXTS(Name, rows)                                                                  \
    QString Name::ratioTypeName(BridgeDesignStandardRatioType type) const                                     \
    {                                                                                                         \
        return designName(#Name, rows, type);                                                                 \
    }                                                                                                         \
    QString Name::ratioTypeDescription(BridgeDesignStandardRatioType type) const                              \
    {                                                                                                         \
        return designDescription(#Name, rows, type);                                                          \
    }

ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpPTAU, kPTAU)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpPTEU, kPTEU)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpPTUK, kPTUK)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpPTUS, kPTUS)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpSCEU, kSCEU)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpSCUK, kSCUK)
ORIV_GIRDER_DESIGN_TEXTS(BridgeGirderDesignImpSCUS, kSCUS)

#undef ORIV_GIRDER_DESIGN_TEXTS

} // namespace kvon
