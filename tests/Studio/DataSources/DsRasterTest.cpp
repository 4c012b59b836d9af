// The "Raster" page of the data source configuration dialog over real
// raster configurations of the opened sample model.

#include "DataSourceExplorerFixture.h"

#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Studio/DataSources/DsRaster.h>

#include <QCheckBox>
#include <QPointer>
#include <QGroupBox>
#include <QSpinBox>

namespace {

using kvon::api::RasterDataImportConfig;

class DsRasterTest : public datasourcetest::DataSourceExplorerFixture {
protected:
    std::shared_ptr<RasterDataImportConfig> raster(bool terrain, int colours, std::vector<std::wstring> bands)
    {
        auto config = std::make_shared<RasterDataImportConfig>(model);
        config->terrain = terrain;
        config->colorChannels = colours;
        config->bandNames = std::move(bands);
        return config;
    }

    template <class T>
    T* child(const char* name) const
    {
        T* found = page->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Whether the child is shown on the page (the page itself is not shown).
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }

    void SetUp() override
    {
        DataSourceExplorerFixture::SetUp();
        page = new kvon::DsRaster(window);
    }

    QPointer<kvon::DsRaster> page;
};

TEST_F(DsRasterTest, EachGroupShowsOnlyForConfigurationsAllOfItsKind)
{
    const auto terrain = raster(true, 0, {L"Height"});
    const auto image = raster(false, 1, {L"Gray"});
    auto bing = raster(false, 3, {});
    bing->connectionString = RasterDataImportConfig::BingConnectionString();
    const struct {
        const char* what;
        kvon::DsConfigList list;
        bool clip, terrainGroup, textureGroup, bingGroup;
    } cases[] = {
        {"one terrain raster", {terrain}, true, true, false, false},
        {"one image", {image}, true, false, true, false},
        {"the imagery service (no clipping)", {bing}, false, false, true, true},
        {"the service and a file image", {bing, image}, true, false, true, false},
        {"terrain and an image", {terrain, image}, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(page->setConfigs(&c.list));
        EXPECT_EQ(shown("boxClip"), c.clip);
        EXPECT_EQ(shown("wgtTerrain"), c.terrainGroup);
        EXPECT_EQ(shown("wgtTexture"), c.textureGroup);
        EXPECT_EQ(shown("groupBoxBing"), c.bingGroup);
    }
    const kvon::DsConfigList one{terrain};
    ASSERT_TRUE(page->setConfigs(&one));
    EXPECT_EQ(child<kvon::ExtendedComboBox>("boxHeight")->itemText(0), QStringLiteral("Height"));
    EXPECT_EQ(child<kvon::ExtendedComboBox>("boxTileLevel")->count(), 19);

    // A feature source hides the page.
    auto features = std::make_shared<kvon::api::FdoDataImportConfig>(model);
    const kvon::DsConfigList mixed{image, features};
    EXPECT_FALSE(page->setConfigs(&mixed));
}

TEST_F(DsRasterTest, TheColourTypeEnablesItsBandsAndBandsAlikeKeepTheirNames)
{
    const auto a = raster(false, 1, {L"Gray", L"Alpha"});
    const auto b = raster(false, 1, {L"Gray", L"Mask", L"Extra"});
    const kvon::DsConfigList list{a, b};
    ASSERT_TRUE(page->setConfigs(&list));
    const char* const boxes[5] = {"boxGray", "boxRed", "boxGreen", "boxBlue", "boxAlpha"};
    const auto enabled = [&] {
        std::vector<bool> out;
        for (const char* box : boxes)
            out.push_back(child<kvon::ExtendedComboBox>(box)->isEnabled());
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
    auto* gray = child<kvon::ExtendedComboBox>("boxGray");
    ASSERT_EQ(gray->count(), 3);
    EXPECT_EQ(gray->itemText(0), QStringLiteral("Gray"));
    EXPECT_EQ(gray->itemText(1), QStringLiteral("band #2"));
    EXPECT_EQ(gray->itemText(2), QStringLiteral("Extra")) << "a band only the second has keeps its name";

    auto* type = child<kvon::ExtendedComboBox>("boxType");
    type->setCurrentIndex(type->findText(QStringLiteral("RGB + Alpha")));
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_EQ(a->colorChannels, 4);
    EXPECT_EQ(b->colorChannels, 4);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(DsRasterTest, ChannelLevelsShowTheLastConfigurationsAndAnyChangeWritesAllFourIntoEach)
{
    const auto a = raster(false, 3, {});
    const auto b = raster(false, 3, {});
    for (int i = 0; i < 4; ++i) {
        a->channelLevels[i] = float(10 * i) + 0.7f;
        b->channelLevels[i] = -float(5 * i) - 0.7f;
    }
    const kvon::DsConfigList list{a, b};
    ASSERT_TRUE(page->setConfigs(&list));
    EXPECT_FLOAT_EQ(a->channelLevels[1], 10.7f) << "opening writes nothing";
    auto* green = child<QSpinBox>("spinBoxGreenLevel");
    EXPECT_EQ(green->value(), -5) << "truncated toward zero";
    green->setValue(30);
    for (const auto& config : {a, b}) {
        EXPECT_FLOAT_EQ(config->channelLevels[0], 0.0f);
        EXPECT_FLOAT_EQ(config->channelLevels[1], 30.0f);
        EXPECT_FLOAT_EQ(config->channelLevels[3], -15.0f);
    }
}

} // namespace
