#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDefList.h>

#include <gtest/gtest.h>

using kvon::PanelsConfigPropertyDef;
using kvon::PanelsConfigPropertyDefList;
using kvon::StackClientPropertyDef;

namespace {

std::shared_ptr<PanelsConfigPropertyDef> panelsConfigTestDef(const std::string& name, const std::string& panel)
{
    return std::make_shared<PanelsConfigPropertyDef>(StackClientPropertyDef(name, name + " title", 4, kvon::UnitType(2)),
                                                     true, panel);
}

TEST(PanelsConfigPropertyDefTest, MovesAnnounceRemovalThenAdditionThroughTheList)
{
    PanelsConfigPropertyDefList list;
    auto width = panelsConfigTestDef("width", "");
    list.addProperty(width);
    list.addProperty(panelsConfigTestDef("width", "general")); // the first entry stays
    list.addProperty(panelsConfigTestDef("area", "general"));
    EXPECT_EQ(list.getProperty("width"), width.get());
    EXPECT_EQ(list.getProperty("width")->panel(), "");
    EXPECT_TRUE(list.hasProperty("area"));
    EXPECT_EQ(list.getProperty("missing"), nullptr);
    ASSERT_EQ(list.properties().size(), 2u);
    EXPECT_EQ(list.properties()[0]->metaData()->name(), "area");
    EXPECT_EQ(width->metaData()->title(), "width title");

    std::vector<std::string> events;
    auto added = list.propertyAddedToPanel.connect([&](PanelsConfigPropertyDef* d, const std::string& p) {
        events.push_back("+" + d->metaData()->name() + "@" + p + "/" + d->panel());
    });
    auto removed = list.propertyRemovedFromPanel.connect([&](PanelsConfigPropertyDef* d, const std::string& p) {
        events.push_back("-" + d->metaData()->name() + "@" + p);
    });
    width->setPanel("lanes");
    width->setPanel("lanes");
    width->setPanel("general");
    width->setPanel("");
    EXPECT_EQ(events, (std::vector<std::string>{"+width@lanes/lanes", "-width@lanes", "+width@general/general",
                                                 "-width@general"}));
    added.disconnect();
    removed.disconnect();
}

} // namespace
