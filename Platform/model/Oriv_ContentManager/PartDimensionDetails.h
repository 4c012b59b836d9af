#pragma once

// The dimensions of a part family: one per geometry parameter, with its unit
// kind and data type, and the preview image the family's files lie beside.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ContentManagement {

// 0 length, 1 angle, 2 a plain number (no unit conversion), 3 text.
enum PartSizeUnitDimensionType : int { Length = 0, Angle = 1, PlainNumber = 2, Text = 3 };
// 1 integer, 2 boolean, 3 enumeration; anything else a real number.
enum PartSizeDimensionType : int { RealValue = 0, IntegerValue = 1, BooleanValue = 2, EnumerationValue = 3 };
// Character codes: 'L' length, 'A' angle, 'I' integer or enumeration key,
// 'B' boolean, 'S' string, 'R' any other value.
using PartSizeDimensionDescriptor = char;

class PartSizeDimension {
public:
    PartSizeDimension(std::string name, PartSizeUnitDimensionType type, int dataType)
        : m_name(std::move(name)), m_type(type), m_dataType(dataType) {}

    const std::string& name() const { return m_name; }
    PartSizeUnitDimensionType type() const { return m_type; }
    void setType(PartSizeUnitDimensionType type) { m_type = type; }
    int dataType() const { return m_dataType; }
    // Labels of an enumeration, in their order.
    const std::vector<std::string>& enumerationStrings() const { return m_enumerationStrings; }
    void addEnumeration(const std::string& label, double key);
    // The key of a label; 0 for a label the enumeration lacks.
    double enumerationStringToKey(const std::string& label) const;

private:
    std::string m_name;
    PartSizeUnitDimensionType m_type;
    int m_dataType;
    std::vector<std::string> m_enumerationStrings;
    std::map<std::string, double> m_keys;
};

class PartDimensionDetails {
public:
    explicit PartDimensionDetails(std::wstring previewImage) : m_previewImage(std::move(previewImage)) {}

    // The file path of the family's preview; empty when it has none.
    const std::wstring& partPreviewImage() const { return m_previewImage; }
    const std::vector<std::shared_ptr<PartSizeDimension>>& dimensions() const { return m_dimensions; }
    std::shared_ptr<PartSizeDimension> findDimension(const std::string& name) const;
    // True when a dimension is an enumeration whose values are written as
    // their labels.
    bool hasPropertyRequiresStringRepresentation() const;
    std::shared_ptr<PartSizeDimension> addDimension(const std::string& name, PartSizeUnitDimensionType type,
                                                    int dataType = RealValue);

private:
    std::wstring m_previewImage;
    std::vector<std::shared_ptr<PartSizeDimension>> m_dimensions;
};

} // namespace ContentManagement
