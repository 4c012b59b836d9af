#pragma once

// The culvert families of the content library, indexed by barrel shape,
// material category, barrel count and end treatment; their sizes, the next
// size for a requested one, and size values converted for the culvert
// engine. One catalogue per process, built from the active model's library
// on first use and dropped when a document closes.

#include <Oriv_ContentManager/PartDefinition.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <signals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ContentManagement {
class ContentLibrary;
class PartsManager;
} // namespace ContentManagement

namespace solvane {
struct CulvertOverrideData;
}

namespace kvon {

// Where a size value is read: the size itself or one of its two ends.
enum ComponentType : int { ComponentType_Size = 0, ComponentType_FirstEnd = 1, ComponentType_SecondEnd = 2 };

struct PartSize {
    std::string partSizeId;
    std::string sizeName;
    UnitCulture lengthUnit = UC_Metric;
    double width = 0.0;  // "CBWidth", or "CBDiameter"; in the family's mm or in
    double height = 0.0; // "CBHeight"; 0 for a diameter
};

class CulvertsContentCatalog {
public:
    static const char* const PROP_BarrelCount;
    static const char* const PROP_CBArchBR;
    static const char* const PROP_CBArchTR;
    static const char* const PROP_CBBottomWidth;
    static const char* const PROP_CBCrownR;
    static const char* const PROP_CBDefaultBarrelSpacing;
    static const char* const PROP_CBDiameter;
    static const char* const PROP_CBHaunchR;
    static const char* const PROP_CBHeight;
    static const char* const PROP_CBSpanHeight;
    static const char* const PROP_CBWidth;
    static const char* const PROP_CulvertBarrelForm;
    static const char* const PROP_EndTreatmentForm;
    static const char* const PROP_FlareAngle;
    static const char* const PROP_FlareAngle2;
    static const char* const PROP_GeometryParamTemplate;
    static const char* const PROP_HBarrelOffset;
    static const char* const PROP_HBarrelSpacing;
    static const char* const PROP_HBaseHeight;
    static const char* const PROP_HHeight;
    static const char* const PROP_HThickness;
    static const char* const PROP_HWidth;
    static const char* const PROP_HasEnergyDissipator;
    static const char* const PROP_HasWingwalls;
    static const char* const PROP_IsHeadwall;
    static const char* const PROP_LengthUnit;
    static const char* const PROP_Material;
    static const char* const PROP_MaterialCode;
    static const char* const PROP_PartCategory;
    static const char* const PROP_PartFamilyGlobalName;
    static const char* const PROP_PartFamilyId;
    static const char* const PROP_PartFamilyLocalName;
    static const char* const PROP_PartSizeId;
    static const char* const PROP_PartSizeLocalName;
    static const char* const PROP_Size;
    static const char* const PROP_WWFrontHeight;
    static const char* const PROP_WWFrontHeight2;
    static const char* const PROP_WWLength;
    static const char* const PROP_WWLength2;
    static const char* const PROP_WallTh;
    static const char* const PROP_Weight;
    static const char* const PROP_WeightUnit;
    static const char* const PROP_ImperialLengthUnit; // "in"
    static const char* const PROP_MetricLengthUnit;   // "mm"

    // The process-wide catalogue, built on first use from the active
    // model's content library (the top library without a model).
    static std::shared_ptr<CulvertsContentCatalog>& Instance();
    static void Clear();

    CulvertsContentCatalog(const CulvertsContentCatalog&) = default;
    CulvertsContentCatalog& operator=(const CulvertsContentCatalog&) = default;
    CulvertsContentCatalog(CulvertsContentCatalog&&) = default;
    CulvertsContentCatalog& operator=(CulvertsContentCatalog&&) = default;
    virtual ~CulvertsContentCatalog();

    void GetAllPartProperties(std::shared_ptr<solvane::CulvertOverrideData>& data, const std::string& familyId,
                              const std::string& sizeId, solvane::DataUnit unit);
    int getBarrelCount(const std::string& familyId);
    bool getBoxCulvertNextPartSize(const std::string& familyId, const std::string& currentSizeId, double width,
                                   double height, std::string& sizeId, double& sizeWidth, double& sizeHeight);
    // `unused` is not read; `sizeHeight` is written only when no size
    // covers the request (the last size is taken).
    bool getCircularCulvertNextPartSize(const std::string& familyId, double diameter, double unused,
                                        std::string& sizeId, double& sizeDiameter, double& sizeHeight);
    // In m for a metric family, ft for an imperial one.
    double getLengthPartPropValue(const std::string& familyId, const std::string& sizeId, const std::string& name,
                                  ComponentType level);
    UnitCulture getLengthUnit(const std::string& familyId);
    // A barrel's rise and span in metres (a circle's diameter twice); 0
    // for a size the family lacks.
    void getBarrelRiseAndSpan(const std::string& familyId, const std::string& sizeId, solvane::CulvertShapeType shape,
                              double& rise, double& span);
    bool getMatchedCulvert(solvane::CulvertShapeType shape, solvane::MaterialCategory category, int barrelCount,
                           solvane::CulvertEntranceType entrance, std::string& familyId);
    void getMaterialAndEntrance(const std::string& familyId, solvane::CulvertMaterialType& material,
                                solvane::CulvertEntranceType& entrance);
    const std::vector<PartSize>& getPartSizes(const std::string& familyId);
    solvane::CulvertShapeType getShapeType(const std::string& familyId);

    static solvane::EndTreatmentForm mapEntranceType2EndTreatmentForm(solvane::CulvertEntranceType entrance);
    static solvane::CulvertEntranceType mapEndTreatmentForm2EntranceType(solvane::MaterialCategory category,
                                                                         solvane::EndTreatmentForm form);
    static solvane::CulvertMaterialType map2MaterialType(solvane::MaterialCategory category,
                                                         solvane::EndTreatmentForm form);

protected:
    explicit CulvertsContentCatalog(std::shared_ptr<ContentManagement::ContentLibrary> library);

    void createCulvertIndex();
    const ContentManagement::PartDefinition& getPartDef(const std::string& familyId);
    static int getBarrelCountHelper(const ContentManagement::PartDefinition& part);
    static solvane::CulvertShapeType getShapeTypeHelper(const ContentManagement::PartDefinition& part);
    static solvane::MaterialCategory getMaterialCategoryHelper(const ContentManagement::PartDefinition& part);
    UnitCulture getLengthUnitHelper(const ContentManagement::Match& match) const;
    static solvane::EndTreatmentForm getEndTreatmentFormHelper(const ContentManagement::Match& match,
                                                               solvane::CulvertShapeType shape,
                                                               solvane::MaterialCategory category);
    static solvane::EndTreatmentForm getEndTreatmentFormHelper(const ContentManagement::PartDefinition& part,
                                                               solvane::MaterialCategory category,
                                                               solvane::CulvertShapeType shape);
    static solvane::EndTreatmentForm getEndTreatmentFormHelper(bool isHeadwall, bool hasWingwalls,
                                                               bool hasEnergyDissipator, const std::string& form,
                                                               solvane::CulvertShapeType shape);

    std::shared_ptr<ContentManagement::PartsManager> partsManager;
    std::map<solvane::CulvertShapeType,
             std::map<solvane::MaterialCategory, std::map<int, std::map<solvane::EndTreatmentForm, std::string>>>>
        culvertIndex;
    std::map<std::string, std::vector<PartSize>> partSizesCache;
    std::map<std::string, ContentManagement::PartDefinition> partDefinitionCache;

    static std::shared_ptr<CulvertsContentCatalog> _catalog;
    static signals::connections SigsConnections;

private:
    // A size value at a level, read from the family afresh.
    bool sizeValue(const std::string& familyId, const std::string& sizeId, const std::string& name,
                   ComponentType level, Dom& value) const;
    double readReal(const std::string& familyId, const std::string& sizeId, const std::string& name,
                    ComponentType level, double defaultValue) const;
    bool readBool(const std::string& familyId, const std::string& sizeId, const std::string& name,
                  ComponentType level, bool defaultValue) const;
    double unitFactor(const std::string& familyId);
};

} // namespace kvon
