/*
 * Writes the family's three files below a folder that the test chooses. writeBlockFamily passes
 * each text to writeText, which makes missing folders and replaces older content. The parameter
 * names appear in the size record, in param.xml and in the recipe, so a change of one has to be
 * made in all three.
 */
#pragma once

// A content library with one family, "Block" of "TestStructure": a box
// and a cylinder over millimetre sizes, with a section and a reference point.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace oriv::test {

inline void writeText(const QString& path, const QByteArray& text)
{
    // Opening a file for writing creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

inline const char* blockRecipe()
{
    // For a request in metres the Height of 300 counts as 0.3, while 0.05 and 0.1 are taken as
    // they stand: the cylinder ends at 0.4.
    return R"({
  "Variables": {"HalfWidth": "Width / 2"},
  "Shapes": [
    {"Type": "Box", "Material": "Concrete", "Min": [0, "-HalfWidth", 0], "Max": ["Length", "HalfWidth", "Height"]},
    {"Type": "Cylinder", "Material": "Steel", "Center": ["Length / 2", 0, "Height"], "Radius": 0.05, "Height": 0.1}
  ],
  "Sections": [{"Name": "Block", "Closed": true,
                "Points": [["-HalfWidth", 0], ["HalfWidth", 0], ["HalfWidth", "Height"], ["-HalfWidth", "Height"]]}],
  "RefPoints": {"P1": ["Length", 0, 0]}
})";
}

// Writes the family below `root`; `recipe` replaces the good one.
inline void writeBlockFamily(const QString& root, const QByteArray& recipe = blockRecipe())
{
    const QString folder = root + QStringLiteral("/Parts/TestStructure/Block/");
    writeText(folder + QStringLiteral("Block.PraxItem"), R"({
  "GlobalName": "Block", "ContentDomain": "TestStructure",
  "EmbeddedData": {
    "PartFamilyId": "Block", "LengthUnit": "mm", "GeometryParamTemplate": "geom.halvor",
    "PartRecords": [{"PartSizeId": "B-1", "GeometryParamValues": {"Length": 2000, "Width": 500, "Height": 300, "Count": 3}}]
  }
})");
    // The types decide the conversion: a LENGTH of 2000 becomes 2.0 metres, the INTEGER Count
    // stays 3.
    writeText(folder + QStringLiteral("param.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<ArrayOfScript><Script><Name>Block</Name><Params>
  <Param><Name>Length</Name><Type>LENGTH</Type></Param>
  <Param><Name>Width</Name><Type>LENGTH</Type></Param>
  <Param><Name>Height</Name><Type>LENGTH</Type></Param>
  <Param><Name>Count</Name><Type>INTEGER</Type></Param>
</Params></Script></ArrayOfScript>)");
    writeText(folder + QStringLiteral("geom.halvor"), recipe);
}

} // namespace oriv::test
