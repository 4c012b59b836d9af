// Model export configurations: the kinds Create makes, and the JSON form
// written and read back against a real model's layers.

#include <Framework/AModelExportConfig.h>
#include <Framework/M3DFileExportConfig.h>
#include <Framework/MovraExportConfig.h>
#include <Framework/VexoExportConfig.h>

#include <Oriv_Data/Layer.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <common/TileMeshModel.h>

#include <gtest/gtest.h>

using kvon::AModelExportConfig;
using kvon::Dom;

namespace {

Dom exportJson(const char* text)
{
    bool ok = false;
    Dom value = Dom::FromJson(text, &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

} // namespace

TEST(ModelExportConfig, KindsByNumber)
{
    const struct {
        int number;
        int type;
        int anchor;
        QString extension;
    } kinds[] = {{0, 3, 0, ".dae"}, {2, 3, 0, ".dae"}, {3, 3, 0, ".dae"}, {1, 1, 2, ".vexo"}};
    for (const auto& k : kinds) {
        const auto config = AModelExportConfig::Create(AModelExportConfig::Type(k.number));
        ASSERT_TRUE(config) << k.number;
        EXPECT_EQ(config->type(), k.type) << k.number;
        EXPECT_EQ(config->m_anchor, k.anchor) << k.number;
        EXPECT_EQ(config->defaultExtension(), k.extension) << k.number;
    }
    EXPECT_FALSE(AModelExportConfig::Create(AModelExportConfig::Type(4)));
    EXPECT_FALSE(AModelExportConfig::Create(AModelExportConfig::Type(-1)));

    const auto model = AModelExportConfig::Create(AModelExportConfig::DaeFile);
    EXPECT_EQ(model->supportedExtensions(), (QStringList{"dae", "obj"}));
    EXPECT_EQ(model->fileFilter(), "Collada files (*.dae);;WaveFront files (*.obj)");
    EXPECT_FALSE(model->m_ignoreTextures);
    EXPECT_TRUE(model->m_optimizeMesh);
    EXPECT_FALSE(model->m_latestFormat);
    EXPECT_FALSE(model->m_exportEntireModel);
    EXPECT_TRUE(model->m_oneFile);
    EXPECT_TRUE(model->m_files.empty());
    EXPECT_FALSE(model->isValid()) << "no coordinate system yet";

    kvon::MovraExportConfig movra;
    EXPECT_EQ(movra.type(), AModelExportConfig::MovraFile);
    EXPECT_EQ(movra.m_anchor, 0);
    EXPECT_EQ(movra.supportedExtensions(), (QStringList{"movra", "dxf"}));
    EXPECT_EQ(kvon::VexoExportConfig().supportedExtensions(), QStringList{"vexo"});
}

TEST(ModelExportConfig, WrittenAndReadBackAgainstTheModelsLayers)
{
    oriv::test::TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const kvon::ClassID buildings = model.addClass(L"Buildings", kvon::ClassType_Building);
    const kvon::ClassID roads = model.addClass(L"Roads", kvon::ClassType_Road);
    ASSERT_GE(buildings, 0);
    ASSERT_GE(roads, 0);
    std::vector<int64_t> layerIds;
    for (const kvon::Layer& layer : kvon::Layer::GetLayers(model.db.get()))
        layerIds.push_back(layer.getID());
    ASSERT_GE(layerIds.size(), 3u) << "ground, buildings, roads";

    kvon::VexoExportConfig config;
    config.m_srs = kvon::SRSCoordSys::Create(L"EPSG:32633");
    ASSERT_TRUE(config.isValid());
    config.m_files[L"/out/a.vexo"] = {layerIds[1], layerIds[2]};
    config.m_files[L"/out/b.vexo"] = {layerIds[0], 999}; // 999: no such layer
    config.m_offset = kvon::Vec3d(1.5, -2.0, 3.25);
    config.m_boundary = kvon::GeometryBuffer(kvon::BBox<2, double>(kvon::Vec2d(10, 20), kvon::Vec2d(30, 40)));
    config.m_ignoreTextures = true;
    config.m_optimizeMesh = false;
    config.m_latestFormat = true;
    config.m_exportEntireModel = true;
    config.m_anchor = 1;
    config.m_oneFile = false;

    Dom value;
    config.to(value, model.db.get());
    std::vector<std::string> keys;
    for (const auto& member : value.objects())
        keys.push_back(member.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"srs", "ignoreTextures", "optimizeMesh", "latestFormat",
                                              "exportEntireModel", "boundary", "anchor", "offset", "files",
                                              "oneFile"}));
    EXPECT_EQ(value["files"][0]["fileName"].asString(), "/out/a.vexo");
    EXPECT_EQ(value["files"][0]["layers"][0].asString(), "Buildings");

    // Through text, as the recent exports file keeps it.
    const Dom stored = Dom::FromJson(value.ToJson());
    auto read = AModelExportConfig::Create(AModelExportConfig::VexoFile);
    read->from(stored, model.db.get());
    ASSERT_TRUE(read->isValid());
    EXPECT_TRUE(read->m_srs->IsEquivalent(*config.m_srs));
    EXPECT_EQ(read->m_files[L"/out/a.vexo"], (std::vector<int64_t>{layerIds[1], layerIds[2]}));
    EXPECT_EQ(read->m_files[L"/out/b.vexo"], (std::vector<int64_t>{layerIds[0]})) << "a layer that is gone is dropped";
    EXPECT_EQ(read->m_offset, config.m_offset);
    EXPECT_EQ(read->m_boundary.SaveToDaz(), config.m_boundary.SaveToDaz());
    EXPECT_TRUE(read->m_ignoreTextures);
    EXPECT_FALSE(read->m_optimizeMesh);
    EXPECT_TRUE(read->m_latestFormat);
    EXPECT_TRUE(read->m_exportEntireModel);
    EXPECT_EQ(read->m_anchor, 1);
    EXPECT_FALSE(read->m_oneFile);

    // Without a coordinate system or files.
    Dom bare;
    kvon::M3DFileExportConfig().to(bare, model.db.get());
    EXPECT_EQ(bare["srs"].asString(), "");
    EXPECT_TRUE(bare["files"].isArray());
    EXPECT_EQ(bare["files"].size(), 0u);
    EXPECT_FALSE(bare.has("extent"));
}

TEST(ModelExportConfig, ReadingPartsAndDefaults)
{
    // From {}: the reader's defaults, entries already there kept.
    kvon::M3DFileExportConfig config;
    config.m_files[L"kept.obj"] = {1};
    config.m_oneFile = false;
    config.m_offset = kvon::Vec3d(7, 8, 9);
    config.from(exportJson("{}"), nullptr);
    EXPECT_EQ(config.m_files.size(), 1u);
    EXPECT_TRUE(config.m_oneFile);
    EXPECT_TRUE(config.m_ignoreTextures) << "the reader's default differs from a new configuration's";
    EXPECT_TRUE(config.m_optimizeMesh);
    EXPECT_FALSE(config.m_latestFormat);
    EXPECT_FALSE(config.m_exportEntireModel);
    EXPECT_EQ(config.m_anchor, 2);
    EXPECT_FALSE(config.m_srs);
    EXPECT_EQ(config.m_offset, kvon::Vec3d(7, 8, 9));

    const struct {
        const char* json;
        bool oneFile;
        kvon::Vec3d offset;
        bool boxEmpty;
    } cases[] = {
        {R"({"files": [{"fileName": "a"}, {"fileName": "b"}]})", false, {0, 0, 0}, true},
        {R"({"files": [{"fileName": "a"}]})", true, {0, 0, 0}, true},
        {R"({"files": {}, "oneFile": false})", true, {0, 0, 0}, true},
        {R"({"offset": [1, 2]})", true, {0, 0, 0}, true},
        {R"({"offset": [1, 2, 3, 4]})", true, {0, 0, 0}, true},
        {R"({"offset": [1, 2, 3]})", true, {1, 2, 3}, true},
        {R"({"extent": [0, 0, 10, 5], "boundary": ""})", true, {0, 0, 0}, false},
        {R"({"extent": [0, 0, 10]})", true, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        kvon::M3DFileExportConfig read;
        read.m_boundary = kvon::GeometryBuffer(kvon::BBox<2, double>(kvon::Vec2d(0, 0), kvon::Vec2d(1, 1)));
        read.from(exportJson(c.json), nullptr);
        EXPECT_EQ(read.m_oneFile, c.oneFile) << c.json;
        EXPECT_EQ(read.m_offset, c.offset) << c.json;
        if (std::string(c.json).find("extent") != std::string::npos) {
            const kvon::BBox<2, double> box = read.m_boundary.GetBBox2d();
            EXPECT_EQ(box.isEmpty(), c.boxEmpty) << c.json;
            if (!c.boxEmpty) {
                EXPECT_EQ(box.max, kvon::Vec2d(10, 5)) << c.json;
            }
        }
    }

    // An unreadable boundary keeps the one there was.
    kvon::M3DFileExportConfig kept;
    kept.m_boundary = kvon::GeometryBuffer(kvon::BBox<2, double>(kvon::Vec2d(0, 0), kvon::Vec2d(1, 1)));
    kept.from(exportJson(R"({"boundary": "not a geometry!"})"), nullptr);
    EXPECT_EQ(kept.m_boundary.point_count(), 5u);

    // Onto itself: nothing is lost.
    auto self = AModelExportConfig::Create(AModelExportConfig::DaeFile);
    self->m_files[L"x.obj"] = {1, 2};
    self->copyFrom(self);
    EXPECT_EQ(self->m_files.size(), 1u);
    auto other = AModelExportConfig::Create(AModelExportConfig::VexoFile);
    other->copyFrom(self);
    EXPECT_EQ(other->m_files, self->m_files);
    EXPECT_EQ(other->type(), AModelExportConfig::VexoFile);
}
