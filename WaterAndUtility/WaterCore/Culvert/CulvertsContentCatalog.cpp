#include "CulvertsContentCatalog.h"

#include "../ApplicationContextDrainage.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartCatalog.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FlowSolver/CulvertOverrideData.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <cmath>

namespace kvon {

using namespace solvane;

const char* const CulvertsContentCatalog::PROP_BarrelCount = "BarrelCount";
const char* const CulvertsContentCatalog::PROP_CBArchBR = "CBArchBR";
const char* const CulvertsContentCatalog::PROP_CBArchTR = "CBArchTR";
const char* const CulvertsContentCatalog::PROP_CBBottomWidth = "CBBottomWidth";
const char* const CulvertsContentCatalog::PROP_CBCrownR = "CBCrownR";
const char* const CulvertsContentCatalog::PROP_CBDefaultBarrelSpacing = "CBDefaultBarrelSpacing";
const char* const CulvertsContentCatalog::PROP_CBDiameter = "CBDiameter";
const char* const CulvertsContentCatalog::PROP_CBHaunchR = "CBHaunchR";
const char* const CulvertsContentCatalog::PROP_CBHeight = "CBHeight";
const char* const CulvertsContentCatalog::PROP_CBSpanHeight = "CBSpanHeight";
const char* const CulvertsContentCatalog::PROP_CBWidth = "CBWidth";
const char* const CulvertsContentCatalog::PROP_CulvertBarrelForm = "CulvertBarrelForm";
const char* const CulvertsContentCatalog::PROP_EndTreatmentForm = "EndTreatmentForm";
const char* const CulvertsContentCatalog::PROP_FlareAngle = "FlareAngle";
const char* const CulvertsContentCatalog::PROP_FlareAngle2 = "FlareAngle2";
const char* const CulvertsContentCatalog::PROP_GeometryParamTemplate = "GeometryParamTemplate";
const char* const CulvertsContentCatalog::PROP_HBarrelOffset = "HBarrelOffset";
const char* const CulvertsContentCatalog::PROP_HBarrelSpacing = "HBarrelSpacing";
const char* const CulvertsContentCatalog::PROP_HBaseHeight = "HBaseHeight";
const char* const CulvertsContentCatalog::PROP_HHeight = "HHeight";
const char* const CulvertsContentCatalog::PROP_HThickness = "HThickness";
const char* const CulvertsContentCatalog::PROP_HWidth = "HWidth";
const char* const CulvertsContentCatalog::PROP_HasEnergyDissipator = "HasEnergyDissipator";
const char* const CulvertsContentCatalog::PROP_HasWingwalls = "HasWingwalls";
const char* const CulvertsContentCatalog::PROP_IsHeadwall = "IsHeadwall";
const char* const CulvertsContentCatalog::PROP_LengthUnit = "LengthUnit";
const char* const CulvertsContentCatalog::PROP_Material = "Material";
const char* const CulvertsContentCatalog::PROP_MaterialCode = "MaterialCode";
const char* const CulvertsContentCatalog::PROP_PartCategory = "PartCategory";
const char* const CulvertsContentCatalog::PROP_PartFamilyGlobalName = "PartFamilyGlobalName";
const char* const CulvertsContentCatalog::PROP_PartFamilyId = "PartFamilyId";
const char* const CulvertsContentCatalog::PROP_PartFamilyLocalName = "PartFamilyLocalName";
const char* const CulvertsContentCatalog::PROP_PartSizeId = "PartSizeId";
const char* const CulvertsContentCatalog::PROP_PartSizeLocalName = "PartSizeLocalName";
const char* const CulvertsContentCatalog::PROP_Size = "Size";
const char* const CulvertsContentCatalog::PROP_WWFrontHeight = "WWFrontHeight";
const char* const CulvertsContentCatalog::PROP_WWFrontHeight2 = "WWFrontHeight2";
const char* const CulvertsContentCatalog::PROP_WWLength = "WWLength";
const char* const CulvertsContentCatalog::PROP_WWLength2 = "WWLength2";
const char* const CulvertsContentCatalog::PROP_WallTh = "WallTh";
const char* const CulvertsContentCatalog::PROP_Weight = "Weight";
const char* const CulvertsContentCatalog::PROP_WeightUnit = "WeightUnit";
const char* const CulvertsContentCatalog::PROP_ImperialLengthUnit = "in";
const char* const CulvertsContentCatalog::PROP_MetricLengthUnit = "mm";

std::shared_ptr<CulvertsContentCatalog> CulvertsContentCatalog::_catalog;
signals::connections CulvertsContentCatalog::SigsConnections;

namespace {

const char kCatalogName[] = "Generic Drainage Catalog - Imperial";
const char kExcludedFamily[] = "e15c12ec-156f-4b55-813e-2ddd114b556c";
const char kCulvertPartType[] = "Culvert";

std::string catalogText(const Dom& value) { return value.isString() ? value.asString() : std::string(); }

double catalogNumber(const Dom& value, double defaultValue)
{
    if (value.isNumber())
        return value.asDouble(defaultValue);
    // Older items write numbers as text.
    if (value.isString()) {
        try {
            size_t used = 0;
            const double number = std::stod(value.asString(), &used);
            return used == value.asString().size() ? number : defaultValue;
        } catch (...) {
            return defaultValue;
        }
    }
    return defaultValue;
}

bool catalogBool(const Dom& value, bool defaultValue)
{
    if (value.isBool())
        return value.asBool(defaultValue);
    if (value.isString())
        return value.asString() == "true" ? true : value.asString() == "false" ? false : defaultValue;
    return defaultValue;
}

double rounded(double value) { return std::floor(value + 0.5); }

} // namespace

std::shared_ptr<CulvertsContentCatalog>& CulvertsContentCatalog::Instance()
{
    if (!_catalog) {
        SigsConnections += ApplicationContextDrainage::GetInstance()->documentClosing.connect(
            [](api::CoreModel*) { Clear(); });
        const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
        if (services && services->activeDatabase()) {
            auto library = ContentManagement::ContentManager::Instance().getLibrary(
                services->activeDatabase()->FilesPath() + UNVER_CONTENT_PATH, true);
            _catalog.reset(new CulvertsContentCatalog(library));
        }
        if (!_catalog)
            _catalog.reset(new CulvertsContentCatalog(ContentManagement::ContentManager::Instance().top()));
    }
    return _catalog;
}

void CulvertsContentCatalog::Clear() { _catalog.reset(); }

CulvertsContentCatalog::CulvertsContentCatalog(std::shared_ptr<ContentManagement::ContentLibrary> library)
{
    if (!library)
        library = ContentManagement::ContentManager::Instance().top();
    if (!library)
        return;
    partsManager = std::make_shared<ContentManagement::PartsManager>(library, L"DrainageStructure");
    createCulvertIndex();
}

CulvertsContentCatalog::~CulvertsContentCatalog() = default;

void CulvertsContentCatalog::createCulvertIndex()
{
    if (!partsManager)
        return;
    std::vector<std::string> ids;
    auto addCatalog = [&](const std::string& name) {
        const ContentManagement::PartCatalog catalog = partsManager->getPartCatalogByName(Utf8ToW(name));
        for (const auto& nameAndId : catalog.getPartNamesAndIds(kCulvertPartType))
            ids.push_back(nameAndId.second);
    };
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    if (water && water->isShapeTypesExtended()) {
        for (const std::string& name : partsManager->getCatalogNames())
            addCatalog(name);
    } else {
        addCatalog(kCatalogName);
    }
    // The catalogue holds each kind twice, in millimetres and in inches: the
    // families in the model's unit take the places first, and a family of
    // the other unit fills only a place that none of them has.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const UnitCulture preferred = services ? services->unitCulture() : UC_Metric;
    for (const bool ownUnit : {true, false})
        for (const std::string& id : ids) {
            if (id == kExcludedFamily || (getLengthUnit(id) == preferred) != ownUnit)
                continue;
            const ContentManagement::PartDefinition& part = getPartDef(id);
            const CulvertShapeType shape = getShapeTypeHelper(part);
            MaterialCategory category = getMaterialCategoryHelper(part);
            const int barrels = getBarrelCountHelper(part);
            if (shape == CulvertShapePipeArch && category == MaterialCategoryOther)
                category = MaterialCategoryConcrete;
            const EndTreatmentForm form = getEndTreatmentFormHelper(part, category, shape);
            auto& place = culvertIndex[shape][category][barrels];
            const auto taken = place.find(form);
            if (form != EndTreatmentNone && taken != place.end() && !ownUnit
                && getLengthUnit(taken->second) == preferred)
                continue; // the other unit's twin of an indexed family
            if (form == EndTreatmentNone || taken != place.end()) {
                KVON_LOG(Log::Error, "Internal error: error type of endTreatment!");
                continue;
            }
            place[form] = id;
        }
}

const ContentManagement::PartDefinition& CulvertsContentCatalog::getPartDef(const std::string& familyId)
{
    auto found = partDefinitionCache.find(familyId);
    if (found == partDefinitionCache.end()) {
        ContentManagement::PartDefinition part;
        if (partsManager)
            part = partsManager->getPartDefinitionById(familyId);
        found = partDefinitionCache.emplace(familyId, std::move(part)).first;
    }
    return found->second;
}

int CulvertsContentCatalog::getBarrelCountHelper(const ContentManagement::PartDefinition& part)
{
    return static_cast<int>(catalogNumber(part[PROP_BarrelCount], 0.0));
}

CulvertShapeType CulvertsContentCatalog::getShapeTypeHelper(const ContentManagement::PartDefinition& part)
{
    const std::string form = catalogText(part[PROP_CulvertBarrelForm]);
    if (form == "Circular")
        return CulvertShapeCircular;
    if (form == "Box")
        return CulvertShapeBox;
    if (form == "PipeArch")
        return CulvertShapePipeArch;
    return CulvertShapeNone;
}

MaterialCategory CulvertsContentCatalog::getMaterialCategoryHelper(const ContentManagement::PartDefinition& part)
{
    const std::string material = catalogText(part[PROP_Material]);
    if (material == "Concrete")
        return MaterialCategoryConcrete;
    return material == "Corrugated Metal" ? MaterialCategoryCorrugatedMetal : MaterialCategoryOther;
}

UnitCulture CulvertsContentCatalog::getLengthUnitHelper(const ContentManagement::Match& match) const
{
    if (!partsManager)
        return UC_Metric;
    return catalogText(match[PROP_LengthUnit]) == PROP_ImperialLengthUnit ? UC_Imperial : UC_Metric;
}

EndTreatmentForm CulvertsContentCatalog::getEndTreatmentFormHelper(const ContentManagement::Match& match,
                                                                   CulvertShapeType shape, MaterialCategory)
{
    return getEndTreatmentFormHelper(catalogBool(match[PROP_IsHeadwall], false),
                                     catalogBool(match[PROP_HasWingwalls], false),
                                     catalogBool(match[PROP_HasEnergyDissipator], false),
                                     catalogText(match[PROP_EndTreatmentForm]), shape);
}

EndTreatmentForm CulvertsContentCatalog::getEndTreatmentFormHelper(const ContentManagement::PartDefinition& part,
                                                                   MaterialCategory category, CulvertShapeType shape)
{
    if (part.begin() == part.end())
        return EndTreatmentNone;
    const ContentManagement::Match& first = *part.begin();
    if (first.occurrenceMatches().empty()) {
        if (shape == CulvertShapeBox)
            return EndTreatmentBoxNoHeadwall;
        return shape == CulvertShapeCircular ? EndTreatmentCircularNoHeadwall : EndTreatmentNone;
    }
    return getEndTreatmentFormHelper(first.occurrenceMatches().front(), shape, category);
}

EndTreatmentForm CulvertsContentCatalog::getEndTreatmentFormHelper(bool isHeadwall, bool hasWingwalls, bool,
                                                                   const std::string&, CulvertShapeType shape)
{
    switch (shape) {
    case CulvertShapeBox:
        return !isHeadwall ? EndTreatmentBoxNoHeadwall
                           : hasWingwalls ? EndTreatmentBoxHeadwallWingwalls : EndTreatmentBoxHeadwall;
    case CulvertShapeCircular:
        return !isHeadwall ? EndTreatmentCircularNoHeadwall
                           : hasWingwalls ? EndTreatmentCircularHeadwallWingwalls : EndTreatmentCircularHeadwall;
    case CulvertShapePipeArch:
        return isHeadwall && !hasWingwalls ? EndTreatmentPipeArchHeadwall : EndTreatmentNone;
    default:
        return EndTreatmentNone;
    }
}

int CulvertsContentCatalog::getBarrelCount(const std::string& familyId)
{
    return getBarrelCountHelper(getPartDef(familyId));
}

CulvertShapeType CulvertsContentCatalog::getShapeType(const std::string& familyId)
{
    return getShapeTypeHelper(getPartDef(familyId));
}

UnitCulture CulvertsContentCatalog::getLengthUnit(const std::string& familyId)
{
    return catalogText(getPartDef(familyId)[PROP_LengthUnit]) == PROP_ImperialLengthUnit ? UC_Imperial : UC_Metric;
}

void CulvertsContentCatalog::getBarrelRiseAndSpan(const std::string& familyId, const std::string& sizeId,
                                                  CulvertShapeType shape, double& rise, double& span)
{
    const double toMetres = getLengthUnit(familyId) == UC_Imperial ? 0.3048 : 1.0;
    const auto value = [&](const char* name) {
        return getLengthPartPropValue(familyId, sizeId, name, ComponentType_Size) * toMetres;
    };
    if (shape == CulvertShapeCircular) {
        rise = span = value(PROP_CBDiameter);
    } else {
        rise = value(PROP_CBHeight);
        span = value(PROP_CBWidth);
    }
}

const std::vector<PartSize>& CulvertsContentCatalog::getPartSizes(const std::string& familyId)
{
    auto found = partSizesCache.find(familyId);
    if (found != partSizesCache.end())
        return found->second;
    std::vector<PartSize> sizes;
    if (partsManager) {
        for (const ContentManagement::Match& match : getPartDef(familyId)) {
            PartSize size;
            size.partSizeId = catalogText(match[PROP_PartSizeId]);
            size.sizeName = catalogText(match[PROP_Size]);
            size.lengthUnit = getLengthUnitHelper(match);
            const Dom& diameter = match[PROP_CBDiameter];
            if (diameter.isNull()) {
                size.width = catalogNumber(match[PROP_CBWidth], 0.0);
                size.height = catalogNumber(match[PROP_CBHeight], 0.0);
            } else {
                size.width = catalogNumber(diameter, 0.0);
            }
            sizes.push_back(size);
        }
    }
    return partSizesCache.emplace(familyId, std::move(sizes)).first->second;
}

bool CulvertsContentCatalog::getCircularCulvertNextPartSize(const std::string& familyId, double d, double,
                                                            std::string& sizeId, double& sizeDiameter,
                                                            double& sizeHeight)
{
    const std::vector<PartSize> sizes = getPartSizes(familyId);
    if (sizes.empty())
        return false;
    size_t i = 0;
    while (i < sizes.size() && !((sizes[i].width - d) * (sizes[i].width - d) <= 1e-6 || sizes[i].width > d))
        ++i;
    if (i == sizes.size()) {
        sizeId = sizes.back().partSizeId;
        sizeDiameter = sizes.back().width;
        sizeHeight = sizes.back().height;
        return true;
    }
    const PartSize* taken = &sizes[i];
    if (i > 0 && !(d > 0.5 * (sizes[i - 1].width + sizes[i].width)))
        taken = &sizes[i - 1];
    sizeId = taken->partSizeId;
    sizeDiameter = taken->width;
    return true;
}

bool CulvertsContentCatalog::getBoxCulvertNextPartSize(const std::string& familyId, const std::string& currentSizeId,
                                                       double W, double H, std::string& sizeId, double& sizeWidth,
                                                       double& sizeHeight)
{
    const std::vector<PartSize> sizes = getPartSizes(familyId);
    if (sizes.empty())
        return false;
    double cw = 0.0, ch = 0.0;
    for (const PartSize& size : sizes)
        if (size.partSizeId == currentSizeId) {
            cw = size.width;
            ch = size.height;
            break;
        }
    const bool a = rounded(W) == rounded(cw) && rounded(H) <= rounded(ch);
    const bool b = rounded(H) == rounded(ch) && rounded(W) <= rounded(cw);
    const PartSize* up = nullptr;
    for (const PartSize& size : sizes)
        if (rounded(size.width) >= rounded(W) && rounded(size.height) >= rounded(H)) {
            up = &size;
            break;
        }
    const PartSize* taken = nullptr;
    if (!a && !b) {
        taken = up ? up : &sizes.back();
    } else {
        const PartSize* down = nullptr;
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
            if (rounded(it->width) <= rounded(W) && rounded(it->height) <= rounded(H)) {
                down = &*it;
                break;
            }
        if (up && ((a && up->height - H < 1.0) || (b && up->width - W < 1.0)))
            taken = up;
        else
            taken = down ? down : &sizes.front();
    }
    sizeId = taken->partSizeId;
    sizeWidth = taken->width;
    sizeHeight = taken->height;
    return true;
}

bool CulvertsContentCatalog::sizeValue(const std::string& familyId, const std::string& sizeId, const std::string& name,
                                       ComponentType level, Dom& value) const
{
    if (!partsManager)
        return false;
    // Read afresh: this path does not use the definition cache.
    const ContentManagement::PartDefinition part = partsManager->getPartDefinitionById(familyId);
    Dom query = Dom::Object();
    query[PROP_PartSizeId] = sizeId;
    const ContentManagement::Match* match = part.findMatch(query);
    if (!match)
        return false;
    const ContentManagement::Match* at = nullptr;
    if (level == ComponentType_Size)
        at = &match->baseMatch();
    else if ((level == ComponentType_FirstEnd || level == ComponentType_SecondEnd)
             && match->occurrenceMatches().size() >= static_cast<size_t>(level))
        at = &match->occurrenceMatches()[static_cast<size_t>(level) - 1];
    if (!at || (*at)[name].isNull())
        return false;
    value = (*at)[name];
    return true;
}

double CulvertsContentCatalog::readReal(const std::string& familyId, const std::string& sizeId, const std::string& name,
                                        ComponentType level, double defaultValue) const
{
    Dom value;
    return sizeValue(familyId, sizeId, name, level, value) ? catalogNumber(value, defaultValue) : defaultValue;
}

bool CulvertsContentCatalog::readBool(const std::string& familyId, const std::string& sizeId, const std::string& name,
                                      ComponentType level, bool defaultValue) const
{
    Dom value;
    return sizeValue(familyId, sizeId, name, level, value) ? catalogBool(value, defaultValue) : defaultValue;
}

double CulvertsContentCatalog::unitFactor(const std::string& familyId)
{
    return getLengthUnit(familyId) == UC_Imperial ? 1.0 / 12.0 : 0.001;
}

double CulvertsContentCatalog::getLengthPartPropValue(const std::string& familyId, const std::string& sizeId,
                                                      const std::string& name, ComponentType level)
{
    return readReal(familyId, sizeId, name, level, 0.0) * unitFactor(familyId);
}

void CulvertsContentCatalog::GetAllPartProperties(std::shared_ptr<CulvertOverrideData>& data,
                                                  const std::string& familyId, const std::string& sizeId,
                                                  DataUnit unit)
{
    if (!data)
        return;
    const bool imperial = getLengthUnit(familyId) == UC_Imperial;
    const double k = unitFactor(familyId);
    const double e = unit == DataUnitFeet ? (imperial ? 1.0 : 1.0 / 0.3048) : (imperial ? 0.3048 : 1.0);
    auto length = [&](const char* name, ComponentType level) { return readReal(familyId, sizeId, name, level, 0.0) * k * e; };
    data->WallThickness = length(PROP_WallTh, ComponentType_Size);
    data->DefaultBarrelSpacing = length(PROP_CBDefaultBarrelSpacing, ComponentType_Size);
    for (const ComponentType level : {ComponentType_FirstEnd, ComponentType_SecondEnd}) {
        CulvertEndOverride& end = level == ComponentType_FirstEnd ? data->Entrance : data->Exit;
        end.IsHeadwall = readBool(familyId, sizeId, PROP_IsHeadwall, level, false);
        end.HasWingwalls = readBool(familyId, sizeId, PROP_HasWingwalls, level, false);
        end.Diameter = length(PROP_CBDiameter, level);
        end.Width = length(PROP_CBWidth, level);
        end.Height = length(PROP_CBHeight, level);
        end.HeadwallWidth = length(PROP_HWidth, level);
        end.HeadwallHeight = length(PROP_HHeight, level);
        end.HeadwallThickness = length(PROP_HThickness, level);
        end.HeadwallBaseHeight = length(PROP_HBaseHeight, level);
        end.HeadwallBarrelOffset = length(PROP_HBarrelOffset, level);
        end.HeadwallBarrelSpacing = length(PROP_HBarrelSpacing, level);
        end.WingwallLength = length(PROP_WWLength, level);
        end.WingwallLength2 = length(PROP_WWLength2, level);
        end.WingwallFrontHeight = length(PROP_WWFrontHeight, level);
        end.WingwallFrontHeight2 = length(PROP_WWFrontHeight2, level);
        end.FlareAngle = readReal(familyId, sizeId, PROP_FlareAngle, level, 0.0);
        end.FlareAngle2 = readReal(familyId, sizeId, PROP_FlareAngle2, level, 0.0);
    }
}

EndTreatmentForm CulvertsContentCatalog::mapEntranceType2EndTreatmentForm(CulvertEntranceType entrance)
{
    const int code = entrance;
    if (code == 1 || code == 4)
        return EndTreatmentCircularHeadwallWingwalls;
    if (code == 2)
        return EndTreatmentCircularHeadwall;
    if (code == 3 || code == 6)
        return EndTreatmentCircularNoHeadwall;
    if (code == 14 || code == 15 || (code >= 17 && code <= 31))
        return EndTreatmentBoxHeadwallWingwalls;
    if (code == 16 || code == 32)
        return EndTreatmentBoxHeadwall;
    if (code == 33 || code == 34)
        return EndTreatmentBoxNoHeadwall;
    if (code >= 49 && code <= 57)
        return EndTreatmentPipeArchHeadwall;
    return EndTreatmentNone;
}

CulvertEntranceType CulvertsContentCatalog::mapEndTreatmentForm2EntranceType(MaterialCategory category,
                                                                             EndTreatmentForm form)
{
    static const int kConcrete[] = {0, 1, 14, 2, 16, 3, 0};
    static const int kSecond[] = {0, 4, 14, 0, 32, 6, 33};
    if (form < 1 || form > 6 || (category != MaterialCategoryConcrete && category != MaterialCategoryCorrugatedMetal))
        return CulvertEntranceNone;
    return static_cast<CulvertEntranceType>(category == MaterialCategoryConcrete ? kConcrete[form] : kSecond[form]);
}

CulvertMaterialType CulvertsContentCatalog::map2MaterialType(MaterialCategory category, EndTreatmentForm form)
{
    const bool circular = form == 1 || form == 3 || form == 5;
    const bool box = form == 2 || form == 4 || form == 6;
    if (category == MaterialCategoryConcrete)
        return circular ? CulvertMaterialConcretePipe : box ? CulvertMaterialConcreteBox : CulvertMaterialNone;
    if (category == MaterialCategoryCorrugatedMetal)
        return circular ? CulvertMaterialMetalPipe : box ? CulvertMaterialMetalBox : CulvertMaterialNone;
    return CulvertMaterialNone;
}

bool CulvertsContentCatalog::getMatchedCulvert(CulvertShapeType shape, MaterialCategory category, int barrelCount,
                                               CulvertEntranceType entrance, std::string& familyId)
{
    const EndTreatmentForm form = mapEntranceType2EndTreatmentForm(entrance);
    const auto byShape = culvertIndex.find(shape);
    if (byShape != culvertIndex.end()) {
        const auto byCategory = byShape->second.find(category);
        if (byCategory != byShape->second.end()) {
            const auto byCount = byCategory->second.find(barrelCount);
            if (byCount != byCategory->second.end()) {
                const auto byForm = byCount->second.find(form);
                if (byForm != byCount->second.end()) {
                    familyId = byForm->second;
                    return true;
                }
            }
        }
    }
    KVON_LOG(Log::Warning, "Not found the matched culvert assembly!");
    return false;
}

void CulvertsContentCatalog::getMaterialAndEntrance(const std::string& familyId, CulvertMaterialType& material,
                                                    CulvertEntranceType& entrance)
{
    const ContentManagement::PartDefinition& part = getPartDef(familyId);
    const MaterialCategory category = getMaterialCategoryHelper(part);
    const EndTreatmentForm form = getEndTreatmentFormHelper(part, category, getShapeTypeHelper(part));
    material = map2MaterialType(category, form);
    entrance = mapEndTreatmentForm2EntranceType(category, form);
}

} // namespace kvon
