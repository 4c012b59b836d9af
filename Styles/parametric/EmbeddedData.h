/*
 * Holds one part family in memory as plain fields and three string-keyed maps: parameter groups,
 * parameter descriptions and part sizes. The maps hold shared pointers, so a lookup hands out the
 * stored object itself and an edit through it changes the family at once. The controller fills an
 * instance when it makes a new item, edits it as table cells change, and walks the maps in key
 * order to lay out rows. Reading, writing and the template form go through the Dom methods.
 */
#pragma once

// The parametric part family that a content item carries under
// "EmbeddedData": its identity, length unit, geometry engine and template,
// parameter descriptions and groups, and part sizes. Sub-records are shared
// between copies.

#include <Styles/parametric/GeometryParamDetail.h>
#include <Styles/parametric/GeometryParamGroup.h>
#include <Styles/parametric/PartRecord.h>
#include <Styles/parametric/RecordFields.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <memory>
#include <string>

namespace kvon::ParametricContent {

class EmbeddedData {
public:
    using Groups = std::map<std::string, std::shared_ptr<GeometryParamGroup>>;
    using Details = std::map<std::string, std::shared_ptr<GeometryParamDetail>>;
    using Records = std::map<std::string, std::shared_ptr<PartRecord>>;

    // The macro lines supply accessors such as lengthUnit() and setLengthUnit(), while the members
    // they work on are declared by hand in the private part, so a new field needs both a line here
    // and a matching member there.
    ORIV_RECORD_FIELD(std::string, partContentDomain, setPartContentDomain)
    ORIV_RECORD_FIELD(std::string, partFamilyClassName, setPartFamilyClassName)
    ORIV_RECORD_FIELD(std::string, partCategory, setPartCategory)
    ORIV_RECORD_FIELD(std::string, partFamilyGlobalName, setPartFamilyGlobalName)
    ORIV_RECORD_FIELD(std::string, partFamilyId, setPartFamilyId)
    ORIV_RECORD_FIELD(std::string, partFamilyLocalName, setPartFamilyLocalName)
    ORIV_RECORD_FIELD(std::string, shortDescription, setShortDescription)
    ORIV_RECORD_FIELD(std::string, lengthUnit, setLengthUnit)
    ORIV_RECORD_FIELD(std::string, partFamilyBaseId, setPartFamilyBaseId)
    ORIV_RECORD_FIELD(std::string, version, setVersion)
    ORIV_RECORD_FIELD(std::string, compatibleStandard, setCompatibleStandard)
    ORIV_RECORD_FIELD(std::string, compatibleStandardDesignCode, setCompatibleStandardDesignCode)
    ORIV_RECORD_FIELD(std::string, manufacturer, setManufacturer)
    ORIV_RECORD_FIELD(std::string, material, setMaterial)
    ORIV_RECORD_FIELD(std::string, materialCode, setMaterialCode)
    ORIV_RECORD_FIELD(std::string, geometryParamEngine, setGeometryParamEngine)
    ORIV_RECORD_FIELD(std::string, geometryParamTemplate, setGeometryParamTemplate)
    ORIV_RECORD_FIELD(std::string, geometryParamNameSet, setGeometryParamNameSet)
    ORIV_RECORD_FIELD(std::string, subfamilyType, setSubfamilyType)
    int64_t portCount() const { return m_portCount; }
    void setPortCount(int64_t count) { m_portCount = count; }
    bool invertUp() const { return m_invertUp; }
    void setInvertUp(bool value) { m_invertUp = value; }
    bool flipYZ() const { return m_flipYZ; }
    void setFlipYZ(bool value) { m_flipYZ = value; }
    Vec<3, double> translation() const { return m_translation; }
    void setTranslation(const Vec<3, double>& value) { m_translation = value; }
    Vec<3, double> rotation() const { return m_rotation; }
    void setRotation(const Vec<3, double>& value) { m_rotation = value; }

    // Just the map is const here: the groups behind the pointers stay editable, and
    // ParametricContentBaseController::prepareForSave relies on that to set each group's priority
    // while it walks this map.
    const Groups& geometryParamGroups() const { return m_geometryParamGroups; }
    // Test the result before use: setAppearanceDataValue in the controller makes a new group when
    // this yields a null pointer.
    std::shared_ptr<GeometryParamGroup> getGeometryParamGroup(const std::string& name) const;
    bool hasGeometryParamGroup(const std::string& name) const { return m_geometryParamGroups.count(name) != 0; }
    void setGeometryParamGroup(const std::shared_ptr<GeometryParamGroup>& group);
    // Erasing a name that is not present does nothing. An erase invalidates iterators to that
    // entry, so a loop over geometryParamGroups() must stop or have stepped on before it
    // continues.
    void eraseGeometryParamGroup(const std::string& name) { m_geometryParamGroups.erase(name); }
    void clearGeometryParamGroups() { m_geometryParamGroups.clear(); }
    void clearEmptyGeometryParamGroups();

    const Details& geometryParamDetails() const { return m_geometryParamDetails; }
    std::shared_ptr<GeometryParamDetail> getGeometryParamDetail(const std::string& name) const;
    bool hasGeometryParamDetail(const std::string& name) const { return m_geometryParamDetails.count(name) != 0; }
    void setGeometryParamDetail(const std::shared_ptr<GeometryParamDetail>& detail);
    void clearGeometryParamDetails() { m_geometryParamDetails.clear(); }

    // Iteration follows the order of the part size ids, not the order of adding, and the
    // controller's table rows and property columns both take their order from it.
    const Records& partRecords() const { return m_partRecords; }
    std::shared_ptr<PartRecord> getPartRecord(const std::string& partSizeId) const;
    bool hasPartRecord(const std::string& partSizeId) const { return m_partRecords.count(partSizeId) != 0; }
    void setPartRecord(const std::shared_ptr<PartRecord>& record);
    void erasePartRecord(const std::string& partSizeId) { m_partRecords.erase(partSizeId); }
    void clearPartRecords() { m_partRecords.clear(); }

    void enforceAdditionalProperties(const std::map<std::string, Dom>& defaults);

    bool fromDom(const Dom& value);
    void toDom(Dom& value) const;
    // Groups, details and part sizes in their template form.
    void exportAsTemplate(Dom& value) const;

private:
    std::string m_partContentDomain;
    std::string m_partFamilyClassName;
    std::string m_partCategory;
    std::string m_partFamilyGlobalName;
    std::string m_partFamilyId;
    std::string m_partFamilyLocalName;
    std::string m_shortDescription;
    std::string m_lengthUnit;
    std::string m_partFamilyBaseId;
    std::string m_version;
    int64_t m_portCount = 0;
    std::string m_compatibleStandard;
    std::string m_compatibleStandardDesignCode;
    std::string m_manufacturer;
    std::string m_material;
    std::string m_materialCode;
    bool m_invertUp = false;
    bool m_flipYZ = false;
    Vec<3, double> m_translation;
    Vec<3, double> m_rotation;
    // A new family starts with this engine name; the other string members start empty.
    std::string m_geometryParamEngine = "HalvorParametric";
    std::string m_geometryParamTemplate;
    std::string m_geometryParamNameSet;
    // Dropping an entry from one of these maps releases just this object's share; a copy of the
    // family that holds the same pointer keeps the record alive.
    Records m_partRecords;
    Details m_geometryParamDetails;
    Groups m_geometryParamGroups;
    std::string m_subfamilyType;
};

} // namespace kvon::ParametricContent
