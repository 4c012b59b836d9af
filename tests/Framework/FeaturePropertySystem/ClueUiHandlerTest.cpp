// Clues: an annotation per clue property along its path, hidden while the
// core gives no icon, duplicates by start point dropped, and icon names that
// could leave the icon folder refused.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/ClueUiHandler.h>

#include <Oriv_DesignGeometryCore/DesignGeometryClueBindingHandler.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <common/TestSupport.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class ClueTestHandler : public dg::ClueUiHandler {
public:
    explicit ClueTestHandler(kvon::ICanvas* canvas) : dg::ClueUiHandler(nullptr, nullptr, nullptr), m_canvas(canvas) {}
    ~ClueTestHandler() override { clearAll(); }
    kvon::ICanvas* canvas() const override { return m_canvas; }

private:
    kvon::ICanvas* m_canvas;
};

Dom clueTestValue(const char* icon, const char* points)
{
    return Dom::FromJson(std::string("{\"Icon\": \"") + icon + "\", \"_annoPts\": " + points + "}");
}

struct ClueTestFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    dg::FeaturePropertyMgr core;

    explicit ClueTestFeature(std::vector<kvon::DesignGeometry::FeatureProperty> clues)
    {
        provider->properties = std::move(clues);
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        (*custom)["Clue"] = {std::make_shared<dg::DesignGeometryClueBindingHandler>()};
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }
    void show(dg::ClueUiHandler& handler)
    {
        for (const auto& clue : provider->properties) {
            const auto element = list->getProperty(clue.name);
            handler.createUi(element->getBindingProperties().front(), element);
        }
    }
};

} // namespace

TEST(ClueUiHandler, AClueWithoutIconIsHiddenUntilTheCoreGivesOne)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    ClueTestFeature feature({{"Clue_1", "Clue", dg::HT_Clue, clueTestValue("", "[[0, 0, 0], [10, 0, 0]]")}});
    ClueTestHandler handler(&canvas);
    feature.show(handler);
    feature.show(handler);
    EXPECT_EQ(canvas.anno.count(), 1u) << "one clue per property";
    const int id = handler.clueAnnotation("Clue_1");
    ASSERT_NE(id, kvon::AnnoAPI::InvalidID);
    EXPECT_FALSE(canvas.anno.isShown(id));

    feature.provider->properties.front().value = clueTestValue("Curve", "[[0, 0, 0], [10, 0, 0]]");
    feature.provider->propertiesChanged.emit(true);
    EXPECT_TRUE(canvas.anno.isShown(id));
    feature.provider->properties.front().value = clueTestValue("", "[[0, 0, 0], [10, 0, 0]]");
    feature.provider->propertiesChanged.emit(true);
    EXPECT_FALSE(canvas.anno.isShown(id));
}

TEST(ClueUiHandler, SynchronizeDropsVanishedCluesAndLaterOnesStartingAtTheSamePlace)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    ClueTestFeature feature({{"A", "Clue", dg::HT_Clue, clueTestValue("x", "[[10, 20, 5], [11, 20, 5]]")},
                             {"B", "Clue", dg::HT_Clue, clueTestValue("x", "[[10, 20.00001, 7], [12, 20, 5]]")},
                             {"C", "Clue", dg::HT_Clue, clueTestValue("x", "[[50, 20, 5], [51, 20, 5]]")},
                             {"D", "Clue", dg::HT_Clue, clueTestValue("x", "[[70, 20, 5], [71, 20, 5]]")}});
    ClueTestHandler handler(&canvas);
    feature.show(handler);
    ASSERT_EQ(canvas.anno.count(), 4u);
    auto list = std::make_shared<PropertyList>();
    for (const char* name : {"A", "B", "C"})
        list->addProperty(name, Dom(0), Property::Read);
    handler.synchronize(list);
    EXPECT_NE(handler.clueAnnotation("A"), kvon::AnnoAPI::InvalidID);
    EXPECT_EQ(handler.clueAnnotation("B"), kvon::AnnoAPI::InvalidID) << "starts where A starts";
    EXPECT_NE(handler.clueAnnotation("C"), kvon::AnnoAPI::InvalidID);
    EXPECT_EQ(handler.clueAnnotation("D"), kvon::AnnoAPI::InvalidID) << "its property is gone";
    EXPECT_EQ(canvas.anno.count(), 2u);
}

TEST(ClueUiHandler, IconNamesThatCouldLeaveTheIconFolderAreRefused)
{
    oriv::test::app();
    // A picture in the icon folder and one beside it.
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("Visual_Assets/Icons"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(data.filePath("Visual_Assets/Icons/ClueGood.png")));
    ASSERT_TRUE(picture.save(data.filePath("Visual_Assets/ClueSecret.png")));

    struct Case {
        const wchar_t* name;
        bool loads;
    };
    for (const Case& c : {Case{L"ClueGood", true}, Case{L"../ClueSecret", false}, Case{L"Icons/../ClueGood", false},
                          Case{L"..\\ClueSecret", false}, Case{L"x..y", false}, Case{L"NoSuchClueIcon", false}}) {
        const QString path = dg::ClueUiHandler::clueIconPath(data.path(), c.name);
        EXPECT_EQ(!QImage(path).isNull(), c.loads) << QString::fromWCharArray(c.name).toStdString();
    }
    EXPECT_TRUE(dg::ClueUiHandler::clueIconPath(data.path(), L"a/b").isEmpty());
    EXPECT_FALSE(dg::ClueUiHandler::cachedClueIcon(L"../ClueSecret"));
}
