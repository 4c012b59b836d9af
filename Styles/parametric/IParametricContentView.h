/*
 * Defines the calls through which the controller fills and updates the editor.
 * ParametricContentBaseController::initialize sends the single values first, then for each
 * supported table a setup call, its rows and a completion call, and last the read-only switch.
 * Later edits reach the view as single calls, such as a changed label or a removed row. Rows
 * travel as bare cell lists, so their order must match the columns given at setup.
 */
#pragma once

// The editing view that a parametric content controller drives. The
// controller only notifies it; it never reads an answer back. Column kinds:
// 0 decimal, 1 integer, 2 toggle, 4 choice from a list, 5 text.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ParametricContent {

class IParametricContentView {
public:
    using NamePairs = std::vector<std::pair<std::string, std::string>>;
    // (caption, kind)
    using AppearanceColumns = std::vector<std::pair<std::string, int32_t>>;
    // The label is the text to show; the key is the parameter name, or "name" for the first
    // column, and does not change when the label does.
    struct PartSizeColumn {
        int32_t kind = 0;
        std::string label;
        std::string key;
    };
    using PartSizeColumns = std::vector<PartSizeColumn>;
    // Column index to (value to display text).
    using ChoiceLists = std::map<int32_t, std::map<int32_t, std::string>>;
    using ReadOnlyColumns = std::set<int32_t>;
    using Cells = std::vector<Dom>;

    // Virtual so that an implementation can be deleted through this interface.
    virtual ~IParametricContentView() = default;

    virtual void setPartFilePath(const std::string& path) = 0;
    virtual void setName(const std::string& name) = 0;
    virtual void setDescription(const std::string& description) = 0;
    virtual void setLengthUnit(const std::string& unit) = 0;
    virtual void setContentDomain(const std::string& domain) = 0;
    virtual void setSupportedFamilyClassNames(const NamePairs& names) = 0;
    virtual void setFamilyClassName(const std::string& name) = 0;
    virtual void setSupportedSubfamilyTypes(const NamePairs& types, const std::string& caption) = 0;
    virtual void setSubfamilyType(const std::string& type) = 0;
    virtual void setReadOnly() = 0;
    virtual void setInvertUp(bool value) = 0;
    virtual void setFlipYZ(bool value) = 0;
    virtual void setTranslation(const Vec<3, double>& value) = 0;
    virtual void setRotation(const Vec<3, double>& value) = 0;
    virtual void setupAppearanceTable(const AppearanceColumns& columns, uint64_t rows,
                                      const ChoiceLists& choices, const ReadOnlyColumns& readOnly) = 0;
    virtual void setAppearanceRow(uint32_t row, const Cells& values) = 0;
    virtual void appearanceTableComplete() = 0;
    // The first rowNames pair is the caption row, so the part sizes fill rows from 1 on; the
    // appearance table has no such pair and starts at row 0.
    virtual void setupPartSizeTable(const PartSizeColumns& columns, const NamePairs& rowNames,
                                    const ChoiceLists& choices, const ReadOnlyColumns& readOnly,
                                    bool reload) = 0;
    virtual void setPartSizeRow(uint32_t row, const Cells& values) = 0;
    virtual void addPartSizeRow(const std::string& partSizeId, const Cells& values) = 0;
    virtual void removePartSizeRow(int row) = 0;
    virtual void setParameterLabel(const std::string& parameter, const std::string& label) = 0;
    virtual void setParameterDataType(const std::string& parameter, int32_t dataType) = 0;
    virtual void partSizeTableComplete() = 0;
    virtual void removeAdditionalPropertyColumns(uint32_t count) = 0;
    // Takes one cell per part size, in the order of the size rows.
    virtual void addAdditionalPropertyColumn(const std::string& name, int32_t kind, const Cells& values) = 0;
};

} // namespace kvon::ParametricContent
