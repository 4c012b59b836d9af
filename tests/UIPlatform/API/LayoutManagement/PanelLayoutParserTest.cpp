/*
 * Checks how PanelLayoutParser turns a JSON schema into panels whose rows pair a name with a
 * property definition. The tests write a schema to a temporary folder, build a parser from its
 * path and then ask for types, panels or definitions. Extends is followed when panels are asked
 * for, and a bad reference costs the row or the inheritance it belongs to, not the whole schema.
 * The fuzz test runs the same calls over mutated schemas.
 */
#include <UIPlatform/API/LayoutManagement/PanelLayoutParser.h>

#include "common/FuzzLoop.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace kvon::LayoutManagement {
namespace {

// A small schema in the shape the framework ships: a default layout that
// types extend, a nested type, inherited rows removed and repeated, a panel
// dropped, an inbuilt panel.
const char* const kPlpTestSchema = R"({
  "PropertyDefinitions": {
    "Name": {"CaptionText": "Name", "Representation": "TextField"},
    "Width": {"CaptionText": "Width", "DataType": "double", "UnitType": "WidthUnit",
              "Representation": "TextField", "isReadOnly": false},
    "Grade": {"CaptionText": "Grade", "DataType": "Double", "Unit": "percent", "Formatter": "station"},
    "Notes": {"CaptionText": "Notes", "DataType": "STRING", "Representation": "TextEdit", "isReadOnly": true}
  },
  "AssetList": {
    "DefaultPanelLayout": {
      "Panels": {"Properties": {"Name": "Name", "Notes": "Notes"}, "Extra": {"Name": "Name"}}
    },
    "Road": {
      "Extends": "DefaultPanelLayout",
      "Panels": {
        "Properties": {"Notes": null, "Width": "Width", "Name": "Name"},
        "Extra": null,
        "Profile": {"Grade": "Grade"}
      },
      "InbuiltPanels": {"dimensions": true},
      "AssetList": {"Lane": {"Panels": {"Lane": {"Width": "Width"}}}}
    }
  }
})";

class PlpTestFiles : public ::testing::Test {
protected:
    // The QFile closes on return, so the text is on disk before a parser opens the path. EXPECT is
    // used because ASSERT cannot leave a function that returns a value.
    std::wstring write(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdWString();
    }

    QTemporaryDir m_dir;
};

// Keeps the order and the repeats of the rows, so a comparison checks both.
std::vector<std::string> plpTestRowNames(const PanelDefinition& panel)
{
    std::vector<std::string> names;
    for (const auto& row : panel.getProperties())
        names.push_back(row.first);
    return names;
}

TEST_F(PlpTestFiles, ReadsTypesPanelsAndInheritance)
{
    // The capital ending is deliberate: the file type is recognised whatever its case.
    const PanelLayoutParser parser(write("Schema.JSON", kPlpTestSchema));
    // The nested Lane counts as a type of its own. DefaultPanelLayout is left out of the list,
    // although has() finds it.
    EXPECT_EQ(parser.getClassTypes(), (std::set<std::string>{"Lane", "Road"}));
    EXPECT_TRUE(parser.has("DefaultPanelLayout"));
    EXPECT_EQ(parser["Lane"].getParent().getName(), "Road");

    // Inherited rows first; the null drops the inherited "Notes"; "Name" again
    // gives a second row.
    const PanelDefinition properties = parser.getPanel("Road", "Properties");
    ASSERT_TRUE(properties.isValid());
    EXPECT_EQ(properties.getAssetName(), "Road");
    EXPECT_EQ(plpTestRowNames(properties), (std::vector<std::string>{"Name", "Width", "Name"}));
    EXPECT_EQ(properties.getProperty("Name").caption(), "Name");

    std::vector<std::string> names = parser.getPanelNames("Road");
    // Sorting makes the check independent of the order in which panel names are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Profile", "Properties", "dimensions"}));
    // An inbuilt panel is valid but has no rows, while a panel dropped with null is not valid at
    // all. Callers need isValid to tell the two apart, not the row count.
    const PanelDefinition inbuilt = parser.getPanel("Road", "dimensions");
    EXPECT_TRUE(inbuilt.isValid());
    EXPECT_TRUE(inbuilt.getProperties().empty());
    EXPECT_FALSE(parser.getPanel("Road", "Extra").isValid());

    // Nesting gives no inheritance.
    EXPECT_EQ(parser.getPanelNames("Lane"), std::vector<std::string>{"Lane"});
    EXPECT_TRUE(parser.getPanels("Unknown").empty());
}

TEST_F(PlpTestFiles, DefinitionAccessors)
{
    const PanelLayoutParser parser(write("Schema.json", kPlpTestSchema));
    const PropertyDefinition width = parser.lookupPropertyDefinition("Width");
    // Width has a UnitType but no Unit, and Grade the reverse, so each pair of checks shows that
    // the accessor whose member is absent gives its none value and does not borrow from the other.
    EXPECT_EQ(width.dataType(), 4);
    EXPECT_EQ(width.unitType(), UT_Width);
    EXPECT_EQ(width.unit(), UOM_None);
    // The flag separates a false written in the schema from a missing member: Width says false and
    // is present, Name says nothing and is not.
    bool present = false;
    EXPECT_FALSE(width.isReadOnly(&present));
    EXPECT_TRUE(present);

    const PropertyDefinition grade = parser.lookupPropertyDefinition("Grade");
    EXPECT_EQ(grade.unit(), UOM_Percent);
    EXPECT_EQ(grade.unitType(), UT_None);
    // The schema has "station" in small letters; the accessor returns it in capitals.
    EXPECT_EQ(grade.formatter(), "STATION");

    const PropertyDefinition name = parser.lookupPropertyDefinition("Name");
    // present is still true from Width here, so the next check shows that the call resets it.
    EXPECT_FALSE(name.isReadOnly(&present));
    EXPECT_FALSE(present);
    EXPECT_EQ(name.dataType(), -2);
    EXPECT_TRUE(name.validator().isNull());
    // Notes does have a DataType, "STRING", yet it gives the same -2 as Name, which has none. The
    // result alone cannot tell the two apart.
    EXPECT_EQ(parser.lookupPropertyDefinition("Notes").dataType(), -2);
    EXPECT_TRUE(parser.lookupPropertyDefinition("Notes").isReadOnly());
    EXPECT_EQ(name.property("Representation"), Dom("TextField"));
    // A default-made definition is not valid, but its accessors can be called and give empty
    // results.
    EXPECT_FALSE(PropertyDefinition().isValid());
    EXPECT_EQ(PropertyDefinition().caption(), "");

    // Asking for an unknown definition or type by name throws, unlike getPanels, which answers an
    // unknown type with an empty result.
    EXPECT_THROW(parser.lookupPropertyDefinition("Nope"), std::out_of_range);
    EXPECT_THROW(parser["Nope"], std::out_of_range);
}

TEST_F(PlpTestFiles, DefinitionsOutliveTheParser)
{
    PropertyDefinition width;
    PanelDefinition panel;
    {
        // Both objects are assigned out of this block and used after the parser is destroyed, so
        // they must not depend on its lifetime.
        const PanelLayoutParser parser(write("Schema.json", kPlpTestSchema));
        width = parser.lookupPropertyDefinition("Width");
        panel = parser.getPanel("Lane", "Lane");
    }
    EXPECT_EQ(width.caption(), "Width");
    EXPECT_EQ(panel.getProperty("Width").unitType(), UT_Width);
}

TEST_F(PlpTestFiles, UnreadableFilesGiveNoTypes)
{
    // The .txt file holds a good schema and is turned down for its ending alone. The others are a
    // missing file, cut-off JSON and a top level that is no object.
    const std::wstring paths[] = {
        m_dir.filePath("Missing.json").toStdWString(),
        write("Schema.txt", kPlpTestSchema),
        write("Broken.json", "{\"AssetList\": {\"Road\": "),
        write("Array.json", "[1, 2]"),
    };
    for (const auto& path : paths) {
        const PanelLayoutParser parser(path);
        // isValid stays true after a failed load, so an empty type list is the sign to look for.
        EXPECT_TRUE(parser.isValid());
        EXPECT_TRUE(parser.getClassTypes().empty()) << QString::fromStdWString(path).toStdString();
        EXPECT_TRUE(parser.getPanels("Road").empty());
    }
}

TEST_F(PlpTestFiles, LoopingExtendsIsRefusedWithWarning)
{
    const PanelLayoutParser parser(write("Loop.json", R"({
      "PropertyDefinitions": {"Name": {"CaptionText": "Name"}},
      "AssetList": {
        "A": {"Extends": "B", "Panels": {"PA": {"Name": "Name"}}},
        "B": {"Extends": "C", "Panels": {"PB": {"Name": "Name"}}},
        "C": {"Extends": "A", "Panels": {"PC": {"Name": "Name"}}},
        "Self": {"Extends": "Self", "Panels": {"P": {"Name": "Name"}}}
      }})"));
    // The capture starts after the parser is built, so the warnings counted below come from asking
    // for panels and not from loading.
    oriv::test::LogCapture log(Log::Warning);
    std::vector<std::string> names = parser.getPanelNames("A");
    std::sort(names.begin(), names.end());
    // The chain runs A, B, C and back to A. The step back is refused, so each type gives its
    // panels once and the walk ends.
    EXPECT_EQ(names, (std::vector<std::string>{"PA", "PB", "PC"}));
    EXPECT_EQ(log.count(Log::Warning, L"Parser refused Extends A of A: the chain loops!"), 1u);

    // A type that extends itself is the shortest loop. It loses only the inheritance and keeps its
    // own panel.
    EXPECT_EQ(parser.getPanelNames("Self"), std::vector<std::string>{"P"});
    EXPECT_EQ(log.count(Log::Warning, L"Parser refused Extends Self of Self"), 1u);
}

TEST_F(PlpTestFiles, UndefinedDefinitionIsSkippedWithWarning)
{
    const PanelLayoutParser parser(write("Undefined.json", R"({
      "PropertyDefinitions": {"Name": {"CaptionText": "Name"}},
      "AssetList": {"Road": {"Extends": "Gone",
        "Panels": {"P": {"First": "Name", "Bad": "Missing", "Number": 5, "Last": "Name"}}}}})"));
    oriv::test::LogCapture log(Log::Warning);
    const PanelDefinition panel = parser.getPanel("Road", "P");
    // Bad names a definition that does not exist and the value of Number is not a text, so both
    // are dropped while the rows around them keep their order. The missing parent does not cost
    // Road its own panel either.
    EXPECT_EQ(plpTestRowNames(panel), (std::vector<std::string>{"First", "Last"}));
    EXPECT_TRUE(log.contains(L"Parser can't find Gone in JSON file!"));
    EXPECT_TRUE(log.contains(L"Parser can't find property definition Missing of Bad in JSON file!"));
    EXPECT_TRUE(log.contains(L"of Number in JSON file!"));

    // No definitions at all: every row is skipped, the panel stays.
    const PanelLayoutParser bare(write("Bare.json", R"({"AssetList": {"T": {"Panels": {"P": {"Row": "X"}}}}})"));
    EXPECT_TRUE(bare.getPanel("T", "P").isValid());
    EXPECT_TRUE(bare.getPanel("T", "P").getProperties().empty());
}

TEST(PanelLayoutParserFuzz, Mutations)
{
    // The second seed starts the mutations from a type that extends itself; the files from the
    // panels folder add larger schemas.
    std::vector<QByteArray> seeds{QByteArray(kPlpTestSchema),
                                  R"({"AssetList":{"A":{"Extends":"A","InbuiltPanels":{"x":1}}}})"};
    for (const auto& seed : oriv::test::fuzzSeedsFromDir(
             oriv::test::fuzzSourceRoot() + "/AppFolder/data/Resources/styles/panels", {"*.json"}))
        seeds.push_back(seed);
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("Fuzz.json").toStdWString();
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"AssetList\"", "\"PropertyDefinitions\"", "\"Extends\"", "\"Panels\"",
                          "\"InbuiltPanels\"", "\"DefaultPanelLayout\"", "\"CaptionText\"", "\"DataType\"",
                          "\"UnitType\"", "\"Unit\"", "\"isReadOnly\"", "\"Validator\"", "null", "{}", "[]",
                          "\"DOUBLE\"", "\"PERCENT\"", "\"LENGTHUNIT\""};
    oriv::test::fuzzLoop(
        "PanelLayoutParser", seeds,
        [&](const QByteArray& input) {
            {
                // The inner block closes the file before the parser opens it, since buffered bytes
                // might not be on disk yet. Truncate keeps the tail of a longer earlier input from
                // staying behind.
                QFile file(QString::fromStdWString(path));
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return;
                file.write(input);
            }
            const PanelLayoutParser parser(path);
            // Types and panel names come from the parser itself, so the walk only asks for what it
            // has just reported. Nothing is compared; the calls only have to return.
            for (const auto& type : parser.getClassTypes())
                for (const auto& name : parser.getPanelNames(type)) {
                    // The panel needs a name of its own, because a temporary in the range of the
                    // loop below could be gone before its rows are read.
                    const PanelDefinition panel = parser.getPanel(type, name);
                    for (const auto& row : panel.getProperties()) {
                        const PropertyDefinition& d = row.second;
                        (void)d.caption();
                        (void)d.dataType();
                        (void)d.unitType();
                        (void)d.isReadOnly();
                        (void)d.validator().size();
                    }
                }
        },
        options);
}

} // namespace
} // namespace kvon::LayoutManagement
