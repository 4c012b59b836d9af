/*
 * Implements the parametric content view without any widgets and turns what a controller tells it
 * into plain data that a test can compare. Most calls append their own name to one shared list,
 * which keeps their order across the different methods, and some also store their arguments. Table
 * rows and parameter labels go only into lists of their own, so their place among the other calls
 * is not recorded. Nothing is cleared here: a test that uses one view for several steps has to
 * empty the lists itself.
 */
#pragma once

// A parametric content view that records what a controller tells it.

#include <Styles/parametric/IParametricContentView.h>

#include <string>
#include <utility>
#include <vector>

namespace parametric_view_test {

using kvon::Dom;
using kvon::Vec;

class RecordingView : public kvon::ParametricContent::IParametricContentView {
public:
    std::vector<std::string> calls;
    std::string partFilePath;
    std::string subfamilyType;
    AppearanceColumns appearanceColumns;
    ReadOnlyColumns appearanceReadOnly;
    // Position is the order of arrival. The row number that comes with each row is not kept.
    std::vector<Cells> appearanceRows;
    PartSizeColumns partSizeColumns;
    NamePairs rowNames;
    std::vector<Cells> partSizeRows;
    // Rows added one by one, with their ids. They are not in partSizeRows, so the two lists
    // together give all rows received.
    std::vector<std::pair<std::string, Cells>> addedRows;
    std::vector<std::pair<std::string, std::string>> labels;

    void setPartFilePath(const std::string& path) override { calls.push_back("setPartFilePath"); partFilePath = path; }
    void setName(const std::string&) override { calls.push_back("setName"); }
    void setDescription(const std::string&) override { calls.push_back("setDescription"); }
    void setLengthUnit(const std::string&) override { calls.push_back("setLengthUnit"); }
    void setContentDomain(const std::string&) override { calls.push_back("setContentDomain"); }
    void setSupportedFamilyClassNames(const NamePairs&) override { calls.push_back("setSupportedFamilyClassNames"); }
    void setFamilyClassName(const std::string&) override { calls.push_back("setFamilyClassName"); }
    void setSupportedSubfamilyTypes(const NamePairs&, const std::string&) override { calls.push_back("setSupportedSubfamilyTypes"); }
    void setSubfamilyType(const std::string& type) override
    {
        calls.push_back("setSubfamilyType");
        subfamilyType = type;
    }
    void setReadOnly() override { calls.push_back("setReadOnly"); }
    void setInvertUp(bool) override { calls.push_back("setInvertUp"); }
    void setFlipYZ(bool) override { calls.push_back("setFlipYZ"); }
    void setTranslation(const Vec<3, double>&) override { calls.push_back("setTranslation"); }
    void setRotation(const Vec<3, double>&) override { calls.push_back("setRotation"); }
    // Replaces the columns but leaves appearanceRows as it is, so after a second setup the rows of
    // both tables stand one after the other.
    void setupAppearanceTable(const AppearanceColumns& columns, uint64_t, const ChoiceLists&,
                              const ReadOnlyColumns& readOnly) override
    {
        calls.push_back("setupAppearanceTable");
        appearanceColumns = columns;
        appearanceReadOnly = readOnly;
    }
    void setAppearanceRow(uint32_t, const Cells& values) override { appearanceRows.push_back(values); }
    void appearanceTableComplete() override { calls.push_back("appearanceTableComplete"); }
    void setupPartSizeTable(const PartSizeColumns& columns, const NamePairs& names, const ChoiceLists&,
                            const ReadOnlyColumns&, bool) override
    {
        calls.push_back("setupPartSizeTable");
        partSizeColumns = columns;
        rowNames = names;
    }
    // Rows sent as 3 and then 1 are stored at 0 and 1.
    void setPartSizeRow(uint32_t, const Cells& values) override { partSizeRows.push_back(values); }
    void addPartSizeRow(const std::string& id, const Cells& values) override
    {
        calls.push_back("addPartSizeRow");
        addedRows.emplace_back(id, values);
    }
    // Only notes the call: the row stays in partSizeRows or addedRows.
    void removePartSizeRow(int) override { calls.push_back("removePartSizeRow"); }
    void setParameterLabel(const std::string& p, const std::string& l) override { labels.emplace_back(p, l); }
    void setParameterDataType(const std::string&, int32_t) override { calls.push_back("setParameterDataType"); }
    void partSizeTableComplete() override { calls.push_back("partSizeTableComplete"); }
    void removeAdditionalPropertyColumns(uint32_t) override { calls.push_back("removeAdditionalPropertyColumns"); }
    // Name and kind become part of the entry, so one string comparison checks them too: a column
    // "Cost" of kind 2 gives "addAdditionalPropertyColumn:Cost:2".
    void addAdditionalPropertyColumn(const std::string& name, int32_t kind, const Cells&) override
    {
        calls.push_back("addAdditionalPropertyColumn:" + name + ":" + std::to_string(kind));
    }
};

} // namespace parametric_view_test
