// The colour provider of the tile mesh generator: what it is asked (class
// type and style id, the manual style before the rule's) and that its answer
// colours the feature, while the class colours stay without one.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Generator/TileMeshGenerator.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// Checks which colour ends up on the vertices of each feature when the generator has a style
// colour provider, a feature colour provider, both or neither. The test adds one feature for each
// case, generates all tiles, and collects every vertex colour per feature as a packed number. The
// same generator is then reused with its providers swapped, so each later block depends on the
// setters called before it.
uint32_t meshColorKey(const Color& c)
{
    // Each channel is widened before the shift, since 200 << 24 does not fit a signed int. For
    // example (200, 10, 10) with alpha 255 packs to 0xC80A0AFF.
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// The colours each feature's vertices carry over all tiles.
std::map<ObjectInfo, std::set<uint32_t>> meshColorCollect(Database* db, const TileMeshGenerator& generator)
{
    // A set per feature, so exactly one entry means that all its vertices in all tiles share one
    // colour.
    std::map<ObjectInfo, std::set<uint32_t>> colors;
    TileMeshModel::forEachMesh(db, generator, [&](const TileSetInfo&, const TileCoords&, const SceneMesh& mesh) {
        // Triangle t uses the indices 3t to 3t + 2, and each index selects a vertex colour.
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            for (int k = 0; k < 3; ++k)
                colors[mesh.triangleObject(t)].insert(meshColorKey(mesh.colors[mesh.indices[3 * t + k]]));
    });
    return colors;
}

} // namespace

TEST(TileMeshGeneratorColors, TheProviderColoursEachFeatureByItsStyle)
{
    TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const fdo::ColumnDef manual(CityFeature::_ManualStyle(), fdo::DataType_String);
    const fdo::ColumnDef rule(CityFeature::_RuleStyle(), fdo::DataType_String);
    const ClassID roads = model.addClass(L"Road", 205, {manual, rule});
    // This class has no style columns, unlike Road. The numbers 205 and 7 are the class types the
    // provider is expected to receive.
    const ClassID areas = model.addClass(L"Area", 7);
    ASSERT_GE(roads, 0);
    ASSERT_GE(areas, 0);

    GeometryBuffer line(2, GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0, TileMeshModel::Y0);
    line.LineTo(TileMeshModel::X0 + 50, TileMeshModel::Y0);
    // A null pointer leaves the column unset, while L"" stores an empty string.
    const auto styled = [&](const wchar_t* manualStyle, const wchar_t* ruleStyle) {
        return model.add(roads, line, [&](CityObject& row) {
            if (manualStyle)
                row.set(CityFeature::_ManualStyle(), std::wstring(manualStyle));
            if (ruleStyle)
                row.set(CityFeature::_RuleStyle(), std::wstring(ruleStyle));
        });
    };
    // Both styles are set and differ, so the result shows which one wins.
    const int64_t byManual = styled(L"Street/Red", L"Street/Blue");
    // An empty manual style must count as none, or the rule's style would never be asked for.
    const int64_t byRule = styled(L"", L"Street/Blue");
    const int64_t plain = styled(nullptr, nullptr);
    const int64_t throwing = styled(L"Street/Broken", nullptr);
    const int64_t area = model.add(areas, TileMeshModel::square(100, 100, 20));

    TileMeshGenerator generator(model.db.get());
    const Color red(200, 10, 10), blue(10, 10, 200), fallback(1, 2, 3);
    std::mutex mutex;
    std::multiset<std::pair<ClassType, std::wstring>> asked;
    generator.setColorProvider([&](ClassType type, const std::wstring& styleId) {
        {
            // The lock allows calls from several threads at once. Its scope ends before the throw,
            // and the request is recorded even when the provider then fails.
            std::lock_guard<std::mutex> lock(mutex);
            asked.insert({type, styleId});
        }
        if (styleId == L"Street/Broken")
            throw std::runtime_error("unreadable");
        return styleId == L"Street/Red" ? red : styleId == L"Street/Blue" ? blue : fallback;
    });
    auto colors = meshColorCollect(model.db.get(), generator);
    // Comparing the whole set fails on a stray second colour too. A feature that was not drawn
    // gives an empty set through operator[] and fails as well.
    EXPECT_EQ(colors[ObjectInfo(roads, byManual)], std::set<uint32_t>{meshColorKey(red)});
    EXPECT_EQ(colors[ObjectInfo(roads, byRule)], std::set<uint32_t>{meshColorKey(blue)});
    EXPECT_EQ(colors[ObjectInfo(roads, plain)], std::set<uint32_t>{meshColorKey(fallback)});
    // A provider that throws leaves the class colour.
    EXPECT_EQ(colors[ObjectInfo(roads, throwing)], std::set<uint32_t>{meshColorKey(TileMeshGenerator::ClassColor(205))});
    // A class without style columns asks with an empty id.
    EXPECT_EQ(colors[ObjectInfo(areas, area)], std::set<uint32_t>{meshColorKey(fallback)});
    // Only presence is checked, as a style may be asked for more than once.
    EXPECT_TRUE(asked.count({205, L"Street/Red"}) > 0);
    EXPECT_TRUE(asked.count({205, L""}) > 0);
    EXPECT_TRUE(asked.count({7, L""}) > 0);

    // Without a provider the class colours come back.
    generator.setColorProvider(nullptr);
    colors = meshColorCollect(model.db.get(), generator);
    EXPECT_EQ(colors[ObjectInfo(roads, byManual)], std::set<uint32_t>{meshColorKey(TileMeshGenerator::ClassColor(205))});
    EXPECT_EQ(colors[ObjectInfo(areas, area)], std::set<uint32_t>{meshColorKey(TileMeshGenerator::ClassColor(7))});

    // A feature's own colour (a theme's) wins over its style; a feature it
    // leaves keeps the style colour.
    const Color green(10, 200, 10);
    // The style provider now answers fallback for every style, so byManual is expected in that
    // colour and no longer in red.
    generator.setColorProvider([&](ClassType, const std::wstring&) { return fallback; });
    generator.setFeatureColorProvider([&](ClassID cls, int64_t id, Color& color) {
        // Returning false leaves the feature to the style provider; only byRule gets a colour of
        // its own.
        if (cls != roads || id != byRule)
            return false;
        color = green;
        return true;
    });
    colors = meshColorCollect(model.db.get(), generator);
    EXPECT_EQ(colors[ObjectInfo(roads, byRule)], std::set<uint32_t>{meshColorKey(green)});
    EXPECT_EQ(colors[ObjectInfo(roads, byManual)], std::set<uint32_t>{meshColorKey(fallback)});
    // Only the feature provider is removed, so byRule falls back to the style provider's colour
    // and not to the class colour.
    generator.setFeatureColorProvider(nullptr);
    colors = meshColorCollect(model.db.get(), generator);
    EXPECT_EQ(colors[ObjectInfo(roads, byRule)], std::set<uint32_t>{meshColorKey(fallback)});
}
