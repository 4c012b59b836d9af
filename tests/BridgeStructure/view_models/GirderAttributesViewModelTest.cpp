// A girder's panel view model on the hand-worked bridge (three 35 m spans of
// three girders): its place names, offsets and navigation, and a steel plate
// girder's plates read, refused and written to its row.

#include "../CatalogueBridgeModel.h"
#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/GirderAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderNames.h>

#include <Oriv_ModelCore/BridgeGirderSection.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <string>
#include <vector>

namespace girderattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = GirderAttributesViewModel;

std::shared_ptr<mc::IBridgeGirder> storedGirder(const TextbookBridgeModel& m, const ClassFeatureID& id)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirder>(m.ctx, id);
}

std::vector<std::string> plateKeys(const VM& model)
{
    std::vector<std::string> out;
    for (const auto& entry : model.getProperties())
        for (const char* plate : VM::PlateNames)
            if (entry.first.rfind(plate, 0) == 0)
                out.push_back(entry.first);
    return out;
}

TEST(GirderAttributesViewModel, AnUnnamedGirderIsNamedByItsPlaceAndItsOffsetsAreStored)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto group = m.current()->girderGroups()[1];
    const auto girders = group->girders();
    ASSERT_EQ(girders.size(), 3u);
    // Unnamed, each takes its place's name.
    for (const auto& girder : girders) {
        girder->setFeatureAttribute(mc::FeatureAttribute::Name, L"");
        ASSERT_TRUE(girder->getFeatureUpdate()->commit());
    }
    const char* names[] = {"Left Exterior", "1st Interior", "Right Exterior"};
    for (size_t i = 0; i < girders.size(); ++i) {
        VM model(m.ctx, girders[i]->id(), defaultGirderNameTexts(), "Girder");
        EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), names[i]);
        EXPECT_EQ(model.index(), int(i));
        EXPECT_EQ(model.isExterior(), i != 1);
        EXPECT_EQ(model.type(), 0);
    }

    VM model(m.ctx, girders[1]->id(), defaultGirderNameTexts(), "Girder");
    EXPECT_NEAR(model.getPropertyValue(VM::LengthName).asDouble(0), 35.0, 1e-6);
    EXPECT_TRUE(model.getProperty(VM::LengthName)->isReadOnly());
    EXPECT_TRUE(plateKeys(model).empty());
    // Parents: the bridge's groups by place; siblings: the group's girders by feature number.
    std::string key, name;
    const auto parents = model.getParentsNaviagtion(key, name, "G", "Girder Group");
    ASSERT_EQ(parents.size(), 3u);
    EXPECT_EQ(key, "G2");
    EXPECT_EQ(parents[1].second.second, group->id());
    const auto siblings = model.getSiblingsNaviagtion(key, name, "R", "Girder");
    ASSERT_EQ(siblings.size(), 3u);
    EXPECT_EQ(key, "R" + std::to_string(girders[1]->id().featureID));
    EXPECT_EQ(siblings[2].second.first, "Right Exterior");

    Words words(model);
    for (const double refused : {-0.01, double(NAN)}) {
        EXPECT_FALSE(model.setPropertyValue(VM::StartOffsetName, Dom(refused))) << refused;
        EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
    }
    EXPECT_TRUE(words.take().empty());
    // Offsets wait, marked, until the panel saves them together.
    const auto marker = [&model](const char* key) { return model.markerProperties()->getPropertyValue(key).asInt(-1); };
    EXPECT_FALSE(model.markerProperties()->getProperty(VM::Name));
    ASSERT_TRUE(model.setPropertyValue(VM::StartOffsetName, Dom(0.25)));
    ASSERT_TRUE(model.setPropertyValue(VM::EndOffsetName, Dom(0.1)));
    EXPECT_EQ(words.take(), (std::vector<std::string>{"EditState", "EditState"}));
    EXPECT_EQ(marker(VM::StartOffsetName), 2);
    EXPECT_TRUE(model.hasPendingChanges());
    EXPECT_NE(storedGirder(m, girders[1]->id())->startOffset(), 0.25);
    model.saveModel(false);
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_EQ(marker(VM::StartOffsetName), 0);
    EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"});
    EXPECT_NEAR(storedGirder(m, girders[1]->id())->startOffset(), 0.25, 1e-12);

    // A new name alone is an undo point; the description is a full save.
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string("Edge beam"))));
    EXPECT_TRUE(words.take().empty()) << "a name asks for no new edit state";
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(storedGirder(m, girders[1]->id())->name(), L"Edge beam");
    ASSERT_TRUE(model.setPropertyValue(VM::DescriptionName, Dom(std::string("checked"))));
    model.saveModel(false);
    const auto heard = words.take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "Screen");
    EXPECT_EQ(storedGirder(m, girders[1]->id())->featureAttribute(mc::FeatureAttribute::Description), L"checked");

    // A girder that left the cache keeps the panel's rows and writes nothing.
    VM gone(m.ctx, ClassFeatureID(girders[1]->id().classID, 999999), defaultGirderNameTexts(), "Girder");
    EXPECT_FALSE(gone.getProperty(VM::StartOffsetName));
    gone.saveModel(false);
    std::string none;
    EXPECT_TRUE(gone.getParentsNaviagtion(none, none, "G", "Girder Group").empty());
}

TEST(GirderAttributesViewModel, ASteelPlateGirderShowsAndWritesItsFirstPlates)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto girder = m.current()->girderGroups()[0]->girders()[0];
    VM one(m.ctx, girder->id(), defaultGirderNameTexts(), "Girder");
    EXPECT_EQ(one.type(), 1);
    // One web: the top and bottom flanges and the first web.
    const auto keys = plateKeys(one);
    EXPECT_EQ(keys.size(), 18u);
    EXPECT_FALSE(one.getProperty("EndWebStartThickness"));
    EXPECT_TRUE(one.getProperty("TopFlangeStartOffset")->isReadOnly());
    EXPECT_FALSE(one.getProperty("TopFlangeStartWidth")->isReadOnly());
    EXPECT_NEAR(one.getPropertyValue("TopFlangeStartWidth").asDouble(0), 0.8, 1e-12);
    EXPECT_NEAR(one.getPropertyValue("StartWebStartDepth").asDouble(0), 1.6 - 2 * 0.04, 1e-12);

    // Three webs and two top flanges: the first two webs are shown, and an edit
    // reaches the first top flange alone.
    mc::BridgeGirderPlates plates;
    ASSERT_TRUE(girder->girderPlates(plates));
    plates.webs = {plates.webs[0], plates.webs[0], plates.webs[0]};
    plates.webs[1].startThickness = 0.02;
    plates.topFlanges.push_back(plates.topFlanges[0]);
    ASSERT_TRUE(girder->setGirderPlates(plates));
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());
    VM three(m.ctx, girder->id(), defaultGirderNameTexts(), "Girder");
    EXPECT_EQ(plateKeys(three).size(), 24u);
    EXPECT_NEAR(three.getPropertyValue("EndWebStartThickness").asDouble(0), 0.02, 1e-12);

    Words words(three);
    EXPECT_FALSE(three.setPropertyValue("BottomFlangeEndThickness", Dom(-0.001)));
    EXPECT_EQ(three.lastRefusal(), "Enter a value of 0 or more");
    EXPECT_TRUE(words.take().empty());
    ASSERT_TRUE(three.setPropertyValue("TopFlangeStartWidth", Dom(0.9)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"});
    // The writable plate values carry markers; the offsets, the model's, none.
    EXPECT_EQ(three.markerProperties()->getPropertyValue("TopFlangeStartWidth").asInt(-1), 2);
    EXPECT_FALSE(three.markerProperties()->getProperty("TopFlangeStartOffset"));
    three.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"});
    const auto stored = storedGirder(m, girder->id());
    ASSERT_TRUE(stored->girderPlates(plates));
    ASSERT_EQ(plates.topFlanges.size(), 2u);
    EXPECT_NEAR(plates.topFlanges[0].startWidth, 0.9, 1e-12);
    EXPECT_NEAR(plates.topFlanges[0].endWidth, 0.8, 1e-12);
    EXPECT_NEAR(plates.topFlanges[1].startWidth, 0.8, 1e-12);
    EXPECT_EQ(plates.webs.size(), 3u);
    // The section drawn and measured follows the first flange.
    EXPECT_NEAR(stored->parametricValues()[L"TopFlangeWidth"].asDouble(0), 0.9, 1e-12);

    // The offsets are the model's: a refresh shows what it holds now.
    plates.topFlanges[0].startOffset = 1.5;
    ASSERT_TRUE(stored->setGirderPlates(plates));
    ASSERT_TRUE(stored->getFeatureUpdate()->commit());
    three.refreshFromModel();
    EXPECT_NEAR(three.getPropertyValue("TopFlangeStartOffset").asDouble(0), 1.5, 1e-12);
}

// The bridge services' girder size "IG-1600" as the catalogue gives it, at
// the depth the girders were laid out with.
struct GirderSize : oriv::test::BridgeServicesStub {
    bool sizeLayout(mc::BridgeLayout& layout, const std::wstring& id) const override
    {
        if (id != L"IG-1600")
            return false;
        layout.girderSize = id;
        layout.girderDepth = depth;
        layout.girderFlangeWidth = 0.8;
        layout.girderWebThickness = 0.2;
        return true;
    }
    double depth = 1.6;
};

// A girder's size reads as the catalogue names it while its section is the
// size's; once it or a slice's differs it carries the custom tag, in the
// panel's size chooser too.
TEST(GirderAttributesViewModel, ASectionThatLeftItsSizeIsTaggedCustom)
{
    bridge_textbook_test::CatalogueBridge m;
    ASSERT_TRUE(m.bridge);
    const auto girder = m.girder(1, 1);
    ASSERT_TRUE(girder);
    const auto sizes = std::make_shared<GirderSize>();
    sizes->depth = girder->parametricValues()[L"Depth"].asDouble(0);
    DynamicServiceManager::instance().registerService(sizes, typeid(mc::IBridgeServices));
    mc::BridgeLayout sized;
    ASSERT_TRUE(sizes->sizeLayout(sized, L"IG-1600"));
    const Dom section = mc::BridgeGirderSectionValues(sized);
    // The section it is drawn with is its size's.
    ASSERT_TRUE(girder->setPartSizeId(L"IG-1600"));
    // Its depth is its row's column, laid out at the size's already.
    for (const Dom::Member& value : section.objects()) {
        if (value.first != "Depth") {
            ASSERT_TRUE(girder->setParameter(QString::fromStdString(value.first).toStdWString(),
                                             value.second.asDouble(0)))
                << value.first;
        }
    }
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());
    const auto shownFor = [&m](const ClassFeatureID& id) {
        VM model(m.ctx, id, defaultGirderNameTexts(), "Girder");
        std::string chooser;
        const Dom choices = model.partSizeChoices();
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i]["key"].asString() == "IG-1600")
                chooser = choices[i]["text"].asString();
        EXPECT_EQ(chooser, model.partName());
        return model.partName();
    };
    const std::string plain = shownFor(girder->id());
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.find("Custom"), std::string::npos);

    // A slice of another web thickness makes the girder custom, its own section still the size's.
    std::map<std::string, double> sliceValues;
    for (const Dom::Member& value : section.objects())
        sliceValues[value.first] = value.second.asDouble(0);
    const auto sliced = [&](double webThickness) {
        auto stored = storedGirder(m, girder->id());
        std::map<std::string, double> values = sliceValues;
        values["WebThickness"] = webThickness;
        std::vector<mc::BridgeSlice> slices;
        slices.push_back(mc::NewBridgeSlice(slices, 0x10000000, 50.0, values));
        ASSERT_TRUE(mc::WriteBridgeSlices(*stored, slices));
        ASSERT_TRUE(stored->getFeatureUpdate()->commit());
    };
    sliced(0.35);
    EXPECT_EQ(shownFor(girder->id()), plain + " (Custom)");
    sliced(sliceValues["WebThickness"]);
    EXPECT_EQ(shownFor(girder->id()), plain);

    // A thicker web of the girder itself.
    const auto stored = storedGirder(m, girder->id());
    ASSERT_TRUE(stored->setParameter(L"WebThickness", 0.3));
    ASSERT_TRUE(stored->getFeatureUpdate()->commit());
    EXPECT_EQ(shownFor(girder->id()), plain + " (Custom)");
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
}

// A size chosen on the girder's own panel lays the bridge out again with
// that size's section: the view model follows the girder's new row, whose
// size reads plain.
TEST(GirderAttributesViewModel, AChosenSizeLaysTheGirderOutWithItsSection)
{
    bridge_textbook_test::CatalogueBridge m;
    bridge_textbook_test::RegisteredPartSizes sizes;
    ASSERT_TRUE(m.bridge);
    const auto girder = m.girder(0, 2);
    ASSERT_TRUE(girder);
    VM model(m.ctx, girder->id(), defaultGirderNameTexts(), "Girder");
    ASSERT_TRUE(model.setPropertyValue(VM::PartCatalogIdName, Dom(std::string("IG-2000"))));
    EXPECT_NE(model.activeFeature(), girder->id());
    const auto laid = storedGirder(m, model.activeFeature());
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->partSizeId(), L"IG-2000");
    EXPECT_DOUBLE_EQ(laid->parametricValues()[L"Depth"].asDouble(0), 2.0);
    EXPECT_DOUBLE_EQ(laid->parametricValues()[L"TopFlangeWidth"].asDouble(0), 1.0);
    const std::string name = model.partName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("Custom"), std::string::npos) << name;
}

} // namespace girderattributesviewmodeltest
