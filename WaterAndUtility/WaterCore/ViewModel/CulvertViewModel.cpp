/*
 * Presents one or more culverts to an editing panel as named properties, and turns edits of those
 * properties back into changes of the culvert models. Reading goes through getPropertiesFromAsset,
 * which derives slope, skew, choice lists, analysis results and warnings from the model, its
 * catalogue part and the design road over it. Writing goes through setPropertyToAsset, where a new
 * shape, material, entrance or barrel count also looks for a matching catalogue family. The
 * entrance table has to be loaded before the first refresh, which the constructor sees to. The
 * same road lookup also serves the list of neighbouring culverts and the report.
 */
#include "CulvertViewModel.h"

#include <WaterAndUtility/WaterCore/Culvert/CulvertDataUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertReport.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertRuleInfo.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/VerticalUtils.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelManip.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace kvon {

using ModelCore::ModelWater::ICulvertModelInfo;
using ModelCore::ModelWater::ICulvertModelManip;
using namespace solvane;

// These strings are the keys under which values are stored and edits arrive, so setPropertyToAsset
// and sendTarskData compare against them by content.
const char* const CulvertViewModel::BarrelLength = "barrelLength";
const char* const CulvertViewModel::EntranceInvert = "entranceInvert";
const char* const CulvertViewModel::ExitInvert = "exitInvert";
const char* const CulvertViewModel::Slope = "slope";
const char* const CulvertViewModel::SkewAngle = "skewAngle";
const char* const CulvertViewModel::BarrelNumber = "barrelNumber";
const char* const CulvertViewModel::AvailableShapes = "availableShapes";
const char* const CulvertViewModel::Shape = "shape";
const char* const CulvertViewModel::Size = "size";
const char* const CulvertViewModel::AvailableMaterials = "availableMaterials";
const char* const CulvertViewModel::Material = "material";
const char* const CulvertViewModel::Manning = "manning";
const char* const CulvertViewModel::AvailableEntranceTypes = "availableEntranceTypes";
const char* const CulvertViewModel::EntranceType = "entranceType";
const char* const CulvertViewModel::HasHeadwalls = "hasHeadwalls";
const char* const CulvertViewModel::MinHeadwallHeight = "minHeadwallHeight";
const char* const CulvertViewModel::HeadwallHeight = "headwallHeight";
const char* const CulvertViewModel::HasWingWalls = "hasWingWalls";
const char* const CulvertViewModel::FlareAngle = "flareAngle";
const char* const CulvertViewModel::AvailableFlareAngles = "availableFlareAngles";
const char* const CulvertViewModel::DesignFlow = "designFlow";
const char* const CulvertViewModel::IsFlowFromWatershed = "isFlowFromWatershed";
const char* const CulvertViewModel::AvailableTailwaterTypes = "availableTailwaterTypes";
const char* const CulvertViewModel::TailwaterType = "tailwaterType";
const char* const CulvertViewModel::TailwaterElevation = "tailwaterElevation";
const char* const CulvertViewModel::IsTailwaterElevEditable = "isTailwaterElevEditable";
const char* const CulvertViewModel::IsAnalysed = "isAnalysed";
const char* const CulvertViewModel::Headwater = "headwater";
const char* const CulvertViewModel::HeadwaterElevation = "headwaterElevation";
const char* const CulvertViewModel::ControlType = "controlType";
const char* const CulvertViewModel::OutletVelocity = "outletVelocity";
const char* const CulvertViewModel::Status = "status";

namespace {

// One cubic foot in cubic metres, about 0.0283168. The design flow is divided by it for display
// and multiplied by it when stored, so 100 in the panel is kept as about 2.83168 in the model.
constexpr double kCvmCubicFootInCubicMetres = 0.3048 * 0.3048 * 0.3048;

// The constructor registers each key listed here before the first refresh. A new property needs
// its constant, an entry in this table and a value in getPropertiesFromAsset. Registration is
// read-write for computed values such as the slope too, so it is setPropertyToAsset that decides
// which edits are taken.
const char* const kCvmKeys[] = {
    CulvertViewModel::BarrelLength,       CulvertViewModel::EntranceInvert,
    CulvertViewModel::ExitInvert,         CulvertViewModel::Slope,
    CulvertViewModel::SkewAngle,          CulvertViewModel::MinHeadwallHeight,
    CulvertViewModel::BarrelNumber,       CulvertViewModel::AvailableShapes,
    CulvertViewModel::Shape,              CulvertViewModel::Size,
    CulvertViewModel::AvailableMaterials, CulvertViewModel::Material,
    CulvertViewModel::Manning,            CulvertViewModel::AvailableEntranceTypes,
    CulvertViewModel::EntranceType,       CulvertViewModel::HasHeadwalls,
    CulvertViewModel::HeadwallHeight,     CulvertViewModel::HasWingWalls,
    CulvertViewModel::FlareAngle,         CulvertViewModel::AvailableFlareAngles,
    CulvertViewModel::DesignFlow,         CulvertViewModel::IsFlowFromWatershed,
    CulvertViewModel::AvailableTailwaterTypes, CulvertViewModel::TailwaterType,
    CulvertViewModel::TailwaterElevation, CulvertViewModel::IsTailwaterElevEditable,
    CulvertViewModel::IsAnalysed,         CulvertViewModel::Headwater,
    CulvertViewModel::HeadwaterElevation, CulvertViewModel::ControlType,
    CulvertViewModel::OutletVelocity,     CulvertViewModel::Status};

// Builds the form shared by the choice lists: an array of {key, name} objects in the order given.
// sendTarskData searches the same two fields to turn a chosen code back into its name, so they
// must keep their spelling.
Dom cvmKeyNameList(const std::vector<std::pair<int, std::string>>& entries)
{
    Dom list = Dom::Array();
    for (const auto& [key, name] : entries) {
        Dom item = Dom::Object();
        item["key"] = key;
        item["name"] = name;
        list.append(std::move(item));
    }
    return list;
}

// Pipe and box variants of a material share one name, since a list is built for a single shape. An
// unlisted code is shown as its number rather than dropped, so it can still be chosen.
std::string cvmMaterialName(int material)
{
    switch (material) {
    case CulvertMaterialConcretePipe:
    case CulvertMaterialConcreteBox: return "Concrete";
    case CulvertMaterialMetalPipe:
    case CulvertMaterialMetalBox: return "Corrugated Metal";
    case CulvertMaterialPlastic: return "HDPE";
    default: return std::to_string(material);
    }
}

// The catalogue is searched by category, not by exact material, so concrete pipe and concrete box
// fall together and plastic lands in the default. cvmTakeFamily also compares categories to decide
// whether the roughness must be replaced.
MaterialCategory cvmCategoryOf(int material)
{
    switch (material) {
    case CulvertMaterialConcretePipe:
    case CulvertMaterialConcreteBox: return MaterialCategoryConcrete;
    case CulvertMaterialMetalPipe:
    case CulvertMaterialMetalBox: return MaterialCategoryCorrugatedMetal;
    default: return MaterialCategoryOther;
    }
}

Dom cvmShapeList()
{
    return cvmKeyNameList({{CulvertShapeCircular, "Circular"}, {CulvertShapeBox, "Box"}, {CulvertShapePipeArch, "Pipe Arch"}});
}

Dom cvmMaterialList(int shape)
{
    std::vector<std::pair<int, std::string>> entries;
    for (int material : CulvertAnalysisUtils::GetMaterialTypes(shape))
        entries.emplace_back(material, cvmMaterialName(material));
    // Pairs sort by their code first, so the list keeps one order whatever order the codes were
    // supplied in.
    std::sort(entries.begin(), entries.end());
    return cvmKeyNameList(entries);
}

// Only codes with a row in the entrance table are offered, because the row supplies the name;
// setPropertyToAsset refuses a code without a row for the same reason. With no rows the list is an
// empty array.
Dom cvmEntranceList(int material)
{
    std::vector<std::pair<int, std::string>> entries;
    for (int code : CulvertAnalysisUtils::GetEntranceTypes(material, false))
        if (const auto row = CulvertAnalysisUtils::GetEntranceCoefficients(code))
            entries.emplace_back(code, row->name);
    std::sort(entries.begin(), entries.end());
    return cvmKeyNameList(entries);
}

Dom cvmTailwaterList()
{
    return cvmKeyNameList({{CulvertTailwaterMeanCriticalAndRise, "(dc+D)/2"},
                        {CulvertTailwaterCriticalDepth, "Critical depth"},
                        {CulvertTailwaterCrown, "Crown"},
                        {CulvertTailwaterNormalDepth, "Normal depth in the stream"},
                        {CulvertTailwaterConstantElevation, "Constant elevation"}});
}

// The end treatment the entrance type stands for.
bool cvmEntranceHasHeadwalls(int entrance)
{
    const EndTreatmentForm form =
        CulvertsContentCatalog::mapEntranceType2EndTreatmentForm(static_cast<CulvertEntranceType>(entrance));
    // Headwalls are recognised by exclusion: a form counts as having them unless it is one of the
    // three named here. Both wing-wall forms therefore pass this test too, and a form newly added
    // to the enumeration would count as having headwalls until it is excluded here.
    return form != EndTreatmentNone && form != EndTreatmentCircularNoHeadwall && form != EndTreatmentBoxNoHeadwall;
}

bool cvmEntranceHasWingWalls(int entrance)
{
    const EndTreatmentForm form =
        CulvertsContentCatalog::mapEntranceType2EndTreatmentForm(static_cast<CulvertEntranceType>(entrance));
    return form == EndTreatmentCircularHeadwallWingwalls || form == EndTreatmentBoxHeadwallWingwalls;
}

void cvmLoadEntranceTable()
{
    // The table is shared by all view models, so it is read once and later constructions return
    // here. Without the service nothing is loaded, and the next construction tries again.
    if (CulvertAnalysisUtils::HasEntranceTypes())
        return;
    if (const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
        CulvertAnalysisUtils::LoadEntranceTypes(services->resourceDataPath());
}

// A range of flare angles: the ends and every multiple of 5 between them.
void cvmFlareRange(double minimum, double maximum, std::vector<double>& angles)
{
    angles.push_back(minimum);
    // The index starts at the first multiple of 5 above the minimum and stops at the last one
    // below the maximum. For 18 to 33.7 it runs from 4 to 6, giving 18, 20, 25, 30, 33.7; for 10
    // to 90 it runs from 3 to 17. The strict comparisons keep an end that is itself a multiple of
    // 5 from being listed twice.
    for (int i = 1 - static_cast<int>(std::trunc(-minimum / 5.0)); i <= static_cast<int>(std::ceil(maximum / 5.0)) - 1;
         ++i)
        if (5.0 * i > minimum && 5.0 * i < maximum)
            angles.push_back(5.0 * i);
    angles.push_back(maximum);
}

// The barrel's rise and span in metres, from its catalogue part.
void cvmBarrelSize(const ICulvertModelInfo& culvert, double& rise, double& span)
{
    CulvertsContentCatalog::Instance()->getBarrelRiseAndSpan(ToUtf8(culvert.getPartFamilyId()),
                                                             ToUtf8(culvert.getPartSizeId()),
                                                             static_cast<CulvertShapeType>(culvert.getShape()), rise,
                                                             span);
}

// The design road whose road rows the barrel crosses; none (-1) without one.
ClassFeatureID cvmRoadOver(const Database* db, const GeometryBuffer& barrel)
{
    // A line needs two points before it can cross anything, so a shorter barrel geometry is
    // answered with the empty id, which cvmRoadModelOver turns into a null road.
    if (!db || barrel.point_count() < 2)
        return ClassFeatureID();
    // The barrel's geometry becomes a spatial filter that is run against each road class in turn.
    // The first row that proves to be a fragment of a design road decides the answer, so with
    // several roads over one barrel the result follows the order of classes and rows.
    const fdo::Expression over = CityObject::CreateFilter(DatabaseTable::_Geometry(), barrel, 4);
    for (const ClassID cls : db->GetClassIDs(ClassType_Road)) {
        CityObject rows(db, cls);
        if (!rows.isValid() || !rows.querySequential(over))
            continue;
        while (rows.readNext()) {
            ClassFeatureID design;
            if (VerticalUtils::IsDesignRoadFragment(db, rows.getClassFeatureID(), design)) {
                // The query is still open in the middle of the loop, so it is ended here as well
                // as after the loop before the function leaves.
                rows.endQuery();
                return design;
            }
        }
        rows.endQuery();
    }
    return ClassFeatureID();
}

std::shared_ptr<ModelCore::IRoadModel> cvmRoadModelOver(int64_t context, const ICulvertModelInfo& culvert)
{
    // Null is an ordinary result, meaning that no design road crosses the barrel. The functions
    // that take the road accept null and answer with 0, NaN or an empty embankment.
    const ClassFeatureID design = cvmRoadOver(ModelCore::CacheManager::DatabaseFromContext(context), culvert.getGeometry());
    if (design.classID == -1 || design.featureID == -1)
        return nullptr;
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, design);
}

// Degrees from square: 0 when the barrel runs across the road at right
// angles, towards 90 as it turns along it.
double cvmSkewAngle(const ModelCore::IRoadModel* road, const ICulvertModelInfo& culvert)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    const Vec3d a = culvert.getEntrance(), b = culvert.getExit();
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    ModelCore::HorizLocation at;
    if (!horizontal || length <= 0.0 || !horizontal->getGeomDataNearPoint((a + b) * 0.5, at))
        return 0.0;
    // The dot product of the barrel's unit plan vector with the road direction is the cosine of
    // the angle between them, and its arcsine is the deviation from square. A barrel at 60 degrees
    // to the road gives 0.5 and so a skew of 30. The absolute value makes the barrel's direction
    // of flow irrelevant. This relies on the road direction being of unit length.
    const double along = std::fabs(((b.x - a.x) * at.direction.x + (b.y - a.y) * at.direction.y) / length);
    // Rounding can push the value for a parallel barrel slightly above 1, where asin would return
    // NaN; the cap keeps it at 90 degrees.
    return std::asin(std::min(1.0, along)) * 180.0 / M_PI;
}

// The elevation of the road's centre line over the barrel's middle, in
// metres; NaN without a design road over it.
double cvmRoadOverElevation(const ModelCore::IRoadModel* road, const ICulvertModelInfo& culvert)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation at;
    Vec3d point;
    if (!horizontal || !horizontal->getGeomDataNearPoint((culvert.getEntrance() + culvert.getExit()) * 0.5, at)
        || !road->centrelinePoint(at.station, point))
        return std::nan("");
    return point.z;
}

// The road over the barrel's middle as its embankment: crest and width.
WaterCore::CulvertReport::Embankment cvmEmbankment(const ModelCore::IRoadModel* road, const ICulvertModelInfo& culvert)
{
    WaterCore::CulvertReport::Embankment embankment;
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation at;
    if (!horizontal || !horizontal->getGeomDataNearPoint((culvert.getEntrance() + culvert.getExit()) * 0.5, at))
        return embankment;
    Vec3d crest;
    // Crest and width are filled independently, so a road that can supply only one of them leaves
    // the other at the embankment's default.
    if (road->centrelinePoint(at.station, crest))
        embankment.crestElevation = crest.z;
    double left = 0.0, right = 0.0;
    // Both widths are asked at a single station, the one nearest the barrel's middle. Absolute
    // values are added so that a side reported as negative still widens the top: -3.5 and 3.5 make
    // 7.
    if (road->getRoadWidths(at.station, at.station, left, right))
        embankment.topWidth = std::abs(left) + std::abs(right);
    return embankment;
}

// A length in metres in the model's length unit, with its abbreviation.
std::string cvmLengthText(double metres)
{
    // The unit is looked up on each call, so the text follows the model's current length setting
    // and not the view model's unit culture, which governs only the barrel size.
    const Unit unit = UnitsManager::getUnit(UT_Length);
    return QStringLiteral("%1 %2")
        .arg(UnitConverter::MetersToUnit(unit, metres), 0, 'f', 2)
        .arg(QString::fromLatin1(UnitConverter::UnitToEnglishAbbr(unit)))
        .toStdString();
}

// In metres: the barrel's invert above the headwall's foot and its rise,
// from its catalogue part (the shipped headwalls stand exactly that high).
double cvmMinHeadwallHeight(const ICulvertModelInfo& culvert)
{
    double rise = 0.0, span = 0.0;
    cvmBarrelSize(culvert, rise, span);
    auto& catalog = CulvertsContentCatalog::Instance();
    const std::string family = ToUtf8(culvert.getPartFamilyId()), size = ToUtf8(culvert.getPartSizeId());
    // The catalogue answers feet for imperial families.
    const double toMetres = catalog->getLengthUnit(family) == UC_Imperial ? 0.3048 : 1.0;
    const double offset = catalog->getLengthPartPropValue(family, size, CulvertsContentCatalog::PROP_HBarrelOffset,
                                                          ComponentType_FirstEnd);
    // Only the offset needs converting, as cvmBarrelSize already delivers the rise in metres. An
    // imperial offset of 0.5 with a rise of 0.6096 gives 0.1524 + 0.6096 = 0.762.
    return offset * toMetres + rise;
}

std::string cvmShownNumber(double value)
{
    // Rounds to two decimals and then drops trailing zeros, so 24.0 reads "24" and 609.6 stays
    // "609.6". The format keeps six significant digits, so a value of a million or more would
    // switch to exponent notation.
    return QString::number(std::round(value * 100.0) / 100.0, 'g', 6).toStdString();
}

// The family for a kind of culvert: the asked material and entrance when the
// catalogue has such a family, else the first entrance (then material) of
// the shape that has one. Writes the family and the material and entrance
// it stands for.
bool cvmChooseFamily(int shape, int material, int barrels, int entrance, std::string& family, int& chosenMaterial,
                  int& chosenEntrance)
{
    auto& catalog = CulvertsContentCatalog::Instance();
    // The asked material goes first so that it wins whenever the catalogue can serve it. It
    // usually appears again among the shape's materials, which costs a repeated search but cannot
    // change the outcome.
    std::vector<int> materials{material};
    for (int m : CulvertAnalysisUtils::GetMaterialTypes(shape))
        materials.push_back(m);
    for (int m : materials) {
        const std::vector<int> shapes = CulvertAnalysisUtils::GetMaterialTypes(shape);
        // The asked material may belong to the previous shape, for example a concrete pipe when
        // the culvert becomes a box. Such a material is passed over so that the next one valid for
        // the new shape is tried.
        if (std::find(shapes.begin(), shapes.end(), m) == shapes.end())
            continue;
        std::vector<int> entrances;
        const std::vector<int> offered = CulvertAnalysisUtils::GetEntranceTypes(m, false);
        // The asked entrance is tried first, but only if this material offers it. Otherwise the
        // material's own entrances are tried in their given order, and the caller learns through
        // chosenEntrance which one was taken.
        if (std::find(offered.begin(), offered.end(), entrance) != offered.end())
            entrances.push_back(entrance);
        entrances.insert(entrances.end(), offered.begin(), offered.end());
        for (int e : entrances)
            if (catalog->getMatchedCulvert(static_cast<CulvertShapeType>(shape), cvmCategoryOf(m), barrels,
                                           static_cast<CulvertEntranceType>(e), family)) {
                chosenMaterial = m;
                chosenEntrance = e;
                return true;
            }
    }
    return false;
}

// Moves the culvert to the catalogue's family of its new kind, at the size
// nearest to the barrel it had. False, nothing changed, without one.
bool cvmTakeFamily(ICulvertModelManip& culvert, int shape, int material, int barrels, int entrance)
{
    std::string family;
    int chosenMaterial = material, chosenEntrance = entrance;
    // Everything that can fail, here and in the size search below, happens before the first setter
    // is called. That order is what lets a false result mean an untouched culvert.
    if (!cvmChooseFamily(shape, material, barrels, entrance, family, chosenMaterial, chosenEntrance)) {
        KVON_LOG(Log::Warning, "The culvert catalogue has no " << barrels << "-barrel family of shape " << shape
                                                              << ", material " << material << " and entrance "
                                                              << entrance);
        return false;
    }
    double rise = 0.0, span = 0.0;
    // The old barrel must be measured before the part ids are replaced further down, because its
    // size is read from the catalogue through those ids.
    cvmBarrelSize(culvert, rise, span);
    auto& catalog = CulvertsContentCatalog::Instance();
    // The catalogue's sizes are in the family's mm or in.
    const double toFamily = catalog->getLengthUnit(family) == UC_Imperial ? 1.0 / 0.0254 : 1000.0;
    std::string sizeId;
    double w = 0.0, h = 0.0;
    // A circular barrel has one diameter, so the larger of rise and span is used: a box 1.8 m wide
    // and 1.2 m high becomes a pipe sought at 1.8 m. Other shapes, pipe arches included, are
    // sought by span and rise together.
    const bool sized =
        shape == CulvertShapeCircular
            ? catalog->getCircularCulvertNextPartSize(family, std::max(rise, span) * toFamily, 0.0, sizeId, w, h)
            : catalog->getBoxCulvertNextPartSize(family, ToUtf8(culvert.getPartSizeId()), span * toFamily,
                                                 rise * toFamily, sizeId, w, h);
    if (!sized) {
        KVON_LOG(Log::Warning, "The culvert family " << family << " has no sizes");
        return false;
    }
    // The roughness is replaced by the rule's value only when the material changes category, so a
    // coefficient typed by the user survives a change of shape or barrel count within the same
    // material. The comparison has to come before setMaterial, which would make both sides equal.
    if (cvmCategoryOf(chosenMaterial) != cvmCategoryOf(culvert.getMaterial())) {
        WaterCore::CulvertRuleInfo rule;
        rule.init();
        double n = 0.0, nMin = 0.0, nMax = 0.0;
        if (rule.getMCoefForCulvertType(static_cast<CulvertMaterialType>(chosenMaterial), n, nMin, nMax))
            culvert.setManning(n);
    }
    culvert.setShape(shape);
    culvert.setMaterial(chosenMaterial);
    culvert.setEntranceType(chosenEntrance);
    culvert.setBarrelCount(barrels);
    culvert.setPartFamilyId(Utf8ToW(family));
    culvert.setPartSizeId(Utf8ToW(sizeId));
    // Only a style derived from the catalogue follows the new family; a style chosen some other
    // way is left in place.
    if (WaterCore::CulvertDataUtils::IsContentBasedStyleString(culvert.getStyleName()))
        culvert.setStyleName(WaterCore::CulvertDataUtils::GetContentBasedCulvertStyleStr(Utf8ToW(family)));
    return true;
}

// Panel values may arrive as integers, decimals or text, so each is accepted and decimals are
// rounded: 2.6 becomes 3. Any other kind of value, null included, gives 0, which the barrel count
// check then refuses.
int cvmReadInt(const Dom& value)
{
    if (value.isInt())
        return static_cast<int>(value.asInt());
    if (value.isDouble())
        return static_cast<int>(std::lround(value.asDouble()));
    return value.isString() ? static_cast<int>(std::lround(StringUtils::String2Double(value.asString(), 0.0))) : 0;
}

std::string cvmTr(const char* text)
{
    return QCoreApplication::translate("kvon::CulvertViewModel", text).toUtf8().toStdString();
}

} // namespace

CulvertViewModel::CulvertViewModel(int64_t context, std::vector<ClassFeatureID> ids, std::string assetType,
                                   UnitCulture unitCulture)
    : WaterAssetViewModelBase(context, std::move(ids), std::move(assetType)), m_unitCulture(unitCulture)
{
    // Must precede the refresh below, since the entrance list gets its codes and names from this
    // table.
    cvmLoadEntranceTable();
    for (const char* key : kCvmKeys)
        addProperty(key, Platform::Properties::Property::ReadWrite);
    // The values are filled before the change handlers are bound, so the first load does not pass
    // through them as if the user had edited each property.
    WaterAssetViewModelAbstract::refresh();
    bindAllPropertyChanged();
    // The report link's text; never read from the culverts.
    addProperty("culvertReport", Dom(cvmTr("Culvert Report...")), Platform::Properties::Property::Read);
    markFixed("culvertReport");
}

CulvertViewModel::~CulvertViewModel() = default;

// Maps an entrance code to the flare angles offered for it. The codes handled by ranges get both
// ends plus the multiples of 5 between them, while code 15 has just two fixed choices. Any other
// code gives an empty list, to which getPropertiesFromAsset then adds the current angle.
std::vector<double> CulvertViewModel::GetFlareAngles(int entranceType)
{
    std::vector<double> angles;
    switch (entranceType) {
    case 1:
    case 4:
    case 22:
    case 23:
    case 24:
    case 25: cvmFlareRange(10.0, 90.0, angles); break;
    case 14: cvmFlareRange(30.0, 75.0, angles); break;
    case 15: angles = {15.0, 90.0}; break;
    case 18: cvmFlareRange(18.0, 33.7, angles); break;
    default: break;
    }
    return angles;
}

std::string CulvertViewModel::getBarrelSizeName(const ICulvertModelInfo* culvert) const
{
    return BarrelSizeName(culvert, m_unitCulture);
}

std::string CulvertViewModel::BarrelSizeName(const ICulvertModelInfo* culvert, UnitCulture culture)
{
    if (!culvert)
        return {};
    double rise = 0.0, span = 0.0;
    cvmBarrelSize(*culvert, rise, span);
    const bool metric = culture != UC_Imperial;
    if (culvert->getShape() == CulvertShapeCircular)
        return metric ? cvmShownNumber(rise * 1000.0) + " mm" : cvmShownNumber(rise / 0.0254) + " in";
    if (metric)
        return cvmShownNumber(span * 1000.0) + " x " + cvmShownNumber(rise * 1000.0) + " mm";
    return cvmShownNumber(span / 0.3048) + " x " + cvmShownNumber(rise / 0.3048) + " ft";
}

void CulvertViewModel::setUnitCulture(UnitCulture culture)
{
    if (culture == m_unitCulture)
        return;
    m_unitCulture = culture;
    // Size is the one property whose text depends on the unit culture, so it alone is rebuilt:
    // cleared first, then given one value per culvert, as a full refresh would. The flag marks
    // this as a reload and must be lowered again afterwards.
    m_refreshing = true;
    setPropertyValueIgnoreReadOnly(Size, Dom());
    for (const ClassFeatureID& id : ids()) {
        const auto asset = feature(id);
        addPropertyValue(Size, Dom(getBarrelSizeName(dynamic_cast<const ICulvertModelInfo*>(asset.get()))));
    }
    m_refreshing = false;
}

void CulvertViewModel::getPropertiesFromAsset(ModelCore::IFeature* asset)
{
    WaterAssetViewModelBase::getPropertiesFromAsset(asset);
    const auto* culvert = dynamic_cast<const ICulvertModelInfo*>(asset);
    if (!culvert)
        return;
    const Vec3d entrance = culvert->getEntrance(), exit = culvert->getExit();
    // The slope uses the horizontal distance, whereas the barrel length is measured in space. From
    // (0, 0, 101) to (30, 40, 100) the plan length is 50, the slope 0.02 and the length about
    // 50.01. An exit above the entrance gives a negative slope, and a vertical or zero-length
    // barrel gives 0.
    const double plan = std::hypot(entrance.x - exit.x, entrance.y - exit.y);
    addPropertyValue(BarrelLength, Dom((entrance - exit).length()));
    addPropertyValue(EntranceInvert, Dom(entrance.z));
    addPropertyValue(ExitInvert, Dom(exit.z));
    addPropertyValue(Slope, Dom(plan > 0.0 ? (entrance.z - exit.z) / plan : 0.0));
    // The design road over the barrel, looked up once for its skew and its height.
    const auto roadOver = cvmRoadModelOver(context(), *culvert);
    addPropertyValue(SkewAngle, Dom(cvmSkewAngle(roadOver.get(), *culvert)));
    addPropertyValue(BarrelNumber, Dom(culvert->getBarrelCount()));
    addPropertyValue(AvailableShapes, cvmShapeList());
    addPropertyValue(Shape, Dom(culvert->getShape()));
    addPropertyValue(Size, Dom(getBarrelSizeName(culvert)));
    addPropertyValue(AvailableMaterials, cvmMaterialList(culvert->getShape()));
    addPropertyValue(Material, Dom(culvert->getMaterial()));
    addPropertyValue(Manning, Dom(culvert->getManning()));
    addPropertyValue(AvailableEntranceTypes, cvmEntranceList(culvert->getMaterial()));
    addPropertyValue(EntranceType, Dom(culvert->getEntranceType()));
    const bool headwalls = cvmEntranceHasHeadwalls(culvert->getEntranceType());
    const bool wings = cvmEntranceHasWingWalls(culvert->getEntranceType());
    addPropertyValue(HasHeadwalls, Dom(headwalls));
    // Kept as the largest minimum over the selected culverts, so that one height typed for all of
    // them can be judged against the most demanding barrel.
    setMaxPropertyValue(MinHeadwallHeight, Dom(cvmMinHeadwallHeight(*culvert)));
    addPropertyValue(HeadwallHeight, Dom(headwalls ? culvert->getHeadwallHeight() : 0.0));
    addPropertyValue(HasWingWalls, Dom(wings));
    const double flare = wings ? culvert->getFlareAngle() : 0.0;
    addPropertyValue(FlareAngle, Dom(flare));
    std::vector<double> angles = GetFlareAngles(culvert->getEntranceType());
    // The current angle must be among the choices or the panel could not show it. A culvert
    // without wing walls has a flare of 0, so for an entrance with no angles the list becomes just
    // 0; an unusual stored angle such as 12.5 is added at the end.
    if (std::find(angles.begin(), angles.end(), flare) == angles.end())
        angles.push_back(flare);
    Dom angleList = Dom::Array();
    for (double angle : angles)
        angleList.append(Dom(angle));
    addPropertyValue(AvailableFlareAngles, angleList);
    addPropertyValue(DesignFlow, Dom(culvert->getDesignFlow() / kCvmCubicFootInCubicMetres));
    addPropertyValue(IsFlowFromWatershed, Dom(culvert->isFlowFromWatershed()));
    addPropertyValue(AvailableTailwaterTypes, cvmTailwaterList());
    addPropertyValue(TailwaterType, Dom(culvert->getTailwaterType()));
    addPropertyValue(TailwaterElevation, Dom(culvert->getTailwaterElevation()));
    addPropertyValue(IsTailwaterElevEditable,
                     Dom(culvert->getTailwaterType() == CulvertTailwaterConstantElevation));
    // The stored analysis is in metres and m/s.
    const Dom analysis = Dom::FromJson(culvert->getAnalysis());
    // Stored results count only while the culvert's status is current and the text parses to an
    // object holding a headwater. Otherwise the result fields below show an empty string, so
    // figures from before an edit are not presented as valid.
    const bool analysed = culvert->getCulvertStatus() == ICulvertModelInfo::Status_Current && analysis.isObject()
                          && analysis.has("Headwater");
    addPropertyValue(IsAnalysed, Dom(analysed));
    // Shown as the water panels show their analysis: in feet.
    addPropertyValue(Headwater, analysed ? Dom(analysis["Headwater"].asDouble(0.0) / 0.3048) : Dom(std::string()));
    addPropertyValue(HeadwaterElevation,
                     analysed ? Dom(analysis["HeadwaterElevation"].asDouble(0.0) / 0.3048) : Dom(std::string()));
    const int control = analysed ? static_cast<int>(analysis["ControlType"].asInt(0)) : 0;
    addPropertyValue(ControlType, Dom(std::string(control == CulvertControlInlet    ? "Inlet"
                                                  : control == CulvertControlOutlet ? "Outlet"
                                                                                    : "")));
    addPropertyValue(OutletVelocity,
                     analysed ? Dom(analysis["OutletVelocity"].asDouble(0.0) / 0.3048) : Dom(std::string()));
    std::string status = analysed ? "Analysed" : "Out of date";
    if (analysis.isObject() && analysis["Error"].isString())
        status += ": " + analysis["Error"].asString();
    // What an engineer must not miss: walls too low for the barrel, water over the road.
    const double minimumHeadwall = cvmMinHeadwallHeight(*culvert);
    // Heights are compared in metres with a small tolerance, so a headwall standing exactly at its
    // minimum is not reported because of rounding.
    if (headwalls && culvert->getHeadwallHeight() < minimumHeadwall - 1e-6)
        status += "; the headwall (" + cvmLengthText(culvert->getHeadwallHeight()) + ") is lower than its minimum ("
                  + cvmLengthText(minimumHeadwall) + ")";
    // NaN stands for an unknown elevation. A comparison with NaN is false, so the overtopping
    // message cannot appear without a current analysis, a recorded headwater elevation and a
    // design road over the barrel.
    const double roadElevation = analysed ? cvmRoadOverElevation(roadOver.get(), *culvert) : std::nan("");
    const double headwaterElevation = analysed ? analysis["HeadwaterElevation"].asDouble(std::nan("")) : std::nan("");
    if (headwaterElevation > roadElevation)
        status += "; the headwater (" + cvmLengthText(headwaterElevation) + ") stands above the road over it ("
                  + cvmLengthText(roadElevation) + "): the road is overtopped";
    addPropertyValue(Status, Dom(status));
}

bool CulvertViewModel::setPropertyToAsset(ModelCore::IFeature* asset, const std::string& name, const Dom& value,
                                          bool& needsRefresh)
{
    auto* culvert = dynamic_cast<ICulvertModelManip*>(asset);
    if (!culvert)
        return false;
    // Set before the edit is tried, because one change alters other properties: a new material,
    // for instance, brings other entrances, sizes and perhaps another roughness. A refused edit
    // leaves it set as well.
    needsRefresh = true;
    double number = 0.0;
    if (name == BarrelNumber) {
        const int barrels = cvmReadInt(value);
        if (barrels < 1)
            return false;
        if (cvmTakeFamily(*culvert, culvert->getShape(), culvert->getMaterial(), barrels, culvert->getEntranceType()))
            return true;
        // No family of that count: the analysis still counts the barrels.
        culvert->setBarrelCount(barrels);
        return true;
    }
    if (name == Shape)
        return cvmTakeFamily(*culvert, cvmReadInt(value), culvert->getMaterial(), culvert->getBarrelCount(),
                          culvert->getEntranceType());
    if (name == Material)
        return cvmTakeFamily(*culvert, culvert->getShape(), cvmReadInt(value), culvert->getBarrelCount(),
                          culvert->getEntranceType());
    if (name == EntranceType) {
        const int entrance = cvmReadInt(value);
        if (!CulvertAnalysisUtils::GetEntranceCoefficients(entrance)) {
            KVON_LOG(Log::Warning, "Entrance type " << entrance << " has no coefficients");
            return false;
        }
        // Without a family of those ends the barrel keeps its part; the
        // analysis takes the entrance either way.
        cvmTakeFamily(*culvert, culvert->getShape(), culvert->getMaterial(), culvert->getBarrelCount(), entrance);
        // Has to follow cvmTakeFamily, which may have settled on a family with another entrance
        // and written that one. This line restores the entrance the user asked for.
        culvert->setEntranceType(entrance);
        return true;
    }
    // A value that is not a number, or not above zero, fails the whole condition and falls through
    // to the base class; if that does not take it either, the edit ends in the warning at the
    // bottom. The design flow and tailwater elevation conditions work the same way.
    if (name == Manning && ReadNumber(value, number) && number > 0.0) {
        culvert->setManning(number);
        return true;
    }
    // A flow taken from a watershed is not open to typing, so the edit is accepted only while the
    // panel shows the flow as the user's own. Zero is allowed here, unlike for the roughness.
    if (name == DesignFlow && !getPropertyValue(IsFlowFromWatershed).asBool(false) && ReadNumber(value, number)
        && number >= 0.0) {
        culvert->setDesignFlow(number * kCvmCubicFootInCubicMetres);
        return true;
    }
    if (name == TailwaterType) {
        const int type = cvmReadInt(value);
        // The test treats these two types as the lowest and highest codes, so a type added outside
        // that span would be refused until the bounds are changed.
        if (type < CulvertTailwaterMeanCriticalAndRise || type > CulvertTailwaterConstantElevation)
            return false;
        culvert->setTailwaterType(type);
        // The elevation shown in the panel is stored along with the type, so type and elevation
        // are written as a pair; the branch below does the same when the elevation is edited.
        culvert->setTailwaterElevation(getPropertyValue(TailwaterElevation).asDouble(0.0));
        return true;
    }
    if (name == TailwaterElevation && getPropertyValue(IsTailwaterElevEditable).asBool(false)
        && ReadNumber(value, number)) {
        culvert->setTailwaterType(static_cast<int>(getPropertyValue(TailwaterType).asInt(0)));
        culvert->setTailwaterElevation(number);
        return true;
    }
    // One value serves both ends: an end that cannot take it refuses the
    // whole edit, so no end is left changed.
    if (name == HeadwallHeight) {
        if (!cvmEntranceHasHeadwalls(culvert->getEntranceType()) || !ReadNumber(value, number) || number < 0.0) {
            KVON_LOG(Log::Error, "Cannot set headwall height.");
            return false;
        }
        culvert->setHeadwallHeight(number);
        return true;
    }
    if (name == FlareAngle) {
        if (!cvmEntranceHasWingWalls(culvert->getEntranceType()) || !ReadNumber(value, number) || number < 0.0
            || number > 90.0) {
            KVON_LOG(Log::Error, "Cannot set flare angle.");
            return false;
        }
        culvert->setFlareAngle(number);
        return true;
    }
    if (WaterAssetViewModelBase::setPropertyToAsset(asset, name, value, needsRefresh))
        return true;
    KVON_LOG(Log::Warning, "Property '" << name << "' is not writable");
    return false;
}

bool CulvertViewModel::onPropertyChanged(const std::string& name, const Dom& value)
{
    // An edit the base class does not accept is not reported.
    if (!WaterAssetViewModelBase::onPropertyChanged(name, value))
        return false;
    sendTarskData(name, value);
    return true;
}

void CulvertViewModel::sendTarskData(const std::string& name, const Dom& value) const
{
    // A choice is reported by the name its list shows for it.
    const auto shown = [this, &value](const char* list) {
        const Dom items = getPropertyValue(list);
        if (items.isArray())
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i]["key"] == value)
                    return Utf8ToW(items[i]["name"].asString());
        // A value missing from its list is reported as its own text instead of a name.
        return Utf8ToW(value.asString());
    };
    const auto report = [](const wchar_t* state, const wchar_t* key, const auto& attribute) {
        Analytics::Waypoint waypoint(L"Pravo.EditCulvert", state);
        waypoint.addAttribute(key, attribute);
        Analytics::WaypointReached(waypoint);
    };
    // Only these six properties are reported; edits of others pass silently. The flow is sent as
    // the panel holds it, in cubic feet, not as the converted value stored in the model.
    if (name == DesignFlow)
        report(L"Pravo.Culvert.EditFlow", L"Pravo.EditCulvert.FlowValue", value.asDouble(0.0));
    else if (name == BarrelNumber)
        report(L"Pravo.Culvert.EditNumberOfBarrels", L"Pravo.EditCulvert.NumberOfBarrels", int(value.asInt(0)));
    else if (name == Shape)
        report(L"Pravo.Culvert.EditShape", L"Pravo.EditCulvert.ShapeType", shown(AvailableShapes));
    else if (name == Material)
        report(L"Pravo.Culvert.EditMaterial", L"Pravo.EditCulvert.Material", shown(AvailableMaterials));
    else if (name == Manning)
        report(L"Pravo.Culvert.EditManningCoefficient", L"Pravo.EditCulvert.ManningCoefficient", value.asDouble(0.0));
    else if (name == EntranceType)
        report(L"Pravo.Culvert.EditEntranceType", L"Pravo.EditCulvert.EntranceType", shown(AvailableEntranceTypes));
}

bool CulvertViewModel::runAnalysis()
{
    bool any = false;
    for (const ClassFeatureID& id : ids()) {
        const auto asset = feature(id);
        auto* culvert = dynamic_cast<ICulvertModelManip*>(asset.get());
        if (!culvert)
            continue;
        culvert->analyse();
        // The commit stands on the left of the "or" on purpose: with the operands swapped,
        // short-circuiting would skip the commit of each culvert after the first success.
        any = culvert->commit() || any;
    }
    if (any) {
        // The properties are reloaded before the signal goes out, so listeners that read them find
        // the new results. If no commit succeeded, neither step happens.
        refresh();
        assetsChanged.emit(true, true);
    }
    return any;
}

std::vector<std::pair<ClassFeatureID, std::string>> CulvertViewModel::getSiblings() const
{
    std::vector<std::pair<ClassFeatureID, std::string>> siblings;
    if (ids().size() != 1)
        return siblings;
    const auto shown = feature(ids().front());
    const auto* culvert = dynamic_cast<const ICulvertModelInfo*>(shown.get());
    if (!culvert)
        return siblings;
    LogTiming timing(L"Find culverts underneath a same road: ");
    Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    std::vector<ClassFeatureID> rows;
    // Siblings are found through the road: first the barrel's design road, then the rows that make
    // it up, then the culverts meeting each row's outline. Without a design road there are no
    // rows, and the loop below does nothing.
    if (const auto road = cvmRoadModelOver(context(), *culvert))
        road->getAssociatedFeatures(rows);
    std::set<ClassFeatureID> seen;
    for (const ClassFeatureID& row : rows) {
        DatabaseTable roadRow(db, row.classID);
        GeometryBuffer outline;
        if (!roadRow.isValid() || !roadRow.queryID(row.featureID) || !roadRow.getGeometryBuffer(outline))
            continue;
        const fdo::Expression under = CityObject::CreateFilter(DatabaseTable::_Geometry(), outline, 4);
        for (const ClassID cls : db->GetClassIDs(ClassType_Culvert)) {
            DatabaseTable culverts(db, cls);
            if (!culverts.isValid())
                continue;
            for (const int64_t id : culverts.queryIDs(under)) {
                const ClassFeatureID found(cls, id);
                // A barrel can meet the outlines of several rows of the same road, so the set lets
                // each culvert into the list once, at its first appearance.
                if (!seen.insert(found).second)
                    continue;
                // An unnamed culvert is listed as "Culvert <id>", as its panel names it.
                siblings.emplace_back(found, GetName(assetType(), feature(found).get()));
            }
        }
    }
    // With no road, or no culvert found under it, the list falls back to the shown culvert itself,
    // so a single valid selection yields at least one entry.
    if (siblings.empty())
        siblings.emplace_back(ids().front(), GetName(assetType(), shown.get()));
    return siblings;
}

bool CulvertViewModel::generateReport(const std::wstring& templateFolder, const std::wstring& outputFolder,
                                      std::wstring& reportPath) const
{
    if (ids().size() != 1) {
        KVON_LOG(Log::Error, "Only can generate report for one culvert");
        return false;
    }
    const auto asset = feature(ids().front());
    const auto* culvert = dynamic_cast<const ICulvertModelManip*>(asset.get());
    if (!culvert) {
        KVON_LOG(Log::Error, "Failed to get culvert object for reporting...");
        return false;
    }
    const auto road = cvmRoadModelOver(context(), *culvert);
    // Name and size are taken from the panel's properties, so the report prints them as the user
    // sees them, while the remaining figures come from the model. Without a design road the
    // embankment is passed with its defaults.
    const WaterCore::CulvertReport::Data data =
        WaterCore::CulvertReport::FromCulvert(*culvert, getPropertyValue(Name).asString(),
                                              getPropertyValue(Size).asString(), m_unitCulture,
                                              cvmEmbankment(road.get(), *culvert));
    if (!WaterCore::CulvertReport::Write(data, templateFolder, outputFolder))
        return false;
    // Set only after the report has been written, so the caller's path stays as it was on any
    // failure.
    reportPath = QString::fromStdWString(outputFolder).append(QStringLiteral("/index.html")).toStdWString();
    return true;
}

} // namespace kvon
