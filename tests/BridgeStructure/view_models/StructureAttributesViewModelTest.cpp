// The structure view models' common part on the hand-worked bridge: the
// descriptive texts written back as one undo point, the "Refresh" words as
// the panel's owner hears them, the save and affected-area steps and copies.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace structureviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

class BridgeViewModel : public BridgeAttributesViewModelBase {
public:
    BridgeViewModel(int64_t context, const ClassFeatureID& id) : BridgeAttributesViewModelBase(context, id) {}

    std::vector<NavigationEntry> getParentsNaviagtion(std::string&, std::string&, const std::string&,
                                                      const std::string&) override
    {
        return {};
    }
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string&, std::string&, const std::string&,
                                                       const std::string&) override
    {
        return {};
    }
    std::shared_ptr<mc::IFeature> featureModel() const override { return bridgeModel(); }
    std::shared_ptr<mc::IBridgeModel> bridgeModel() const override
    {
        return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(modelContext(), activeFeature());
    }
    void addPending(const std::string& key) { m_pendingValues[key] = Dom(1); }
    size_t pendingCount() const { return m_pendingValues.size(); }
};

// What the panel's owner hears on "Refresh".
struct RefreshWords {
    explicit RefreshWords(StructureAttributesViewModelBase& model)
    {
        connections += model.getProperty(StructureAttributesViewModelBase::RefreshName)
                           ->valueChanged.connect([this](const auto*, const Dom& word) { words.push_back(word.asString()); });
    }
    std::vector<std::string> words;
    signals::connections connections;
};

std::wstring storedDescription(const TextbookBridgeModel& m, const ClassFeatureID& id)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    const auto bridge = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m.ctx, id);
    return bridge ? bridge->featureAttribute(mc::FeatureAttribute::Description) : L"<gone>";
}

} // namespace

TEST(StructureViewModel, ATextEditIsStoredAndAsksForOneUndoPoint)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID id = m.bridge->id();
    BridgeViewModel model(m.ctx, id);
    RefreshWords heard(model);

    EXPECT_FALSE(model.isDirty());
    ASSERT_TRUE(model.setPropertyValue(StructureAttributesViewModelBase::DescriptionName, Dom(std::string("Über the dip"))));
    EXPECT_EQ(heard.words, std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(storedDescription(m, id), L"\u00dcber the dip");
    EXPECT_FALSE(model.isDirty());

    // Undo or another editor changed the model: the view model reads it anew
    // without writing it back.
    auto bridge = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m.ctx, id);
    ASSERT_TRUE(bridge->setFeatureAttribute(mc::FeatureAttribute::Description, L"Elsewhere"));
    ASSERT_TRUE(bridge->update(false));
    storedDescription(m, id);
    model.refreshFromModel();
    EXPECT_EQ(model.getPropertyValue(StructureAttributesViewModelBase::DescriptionName).asString(), "Elsewhere");
    EXPECT_EQ(heard.words.size(), 1u) << "a refresh asks for nothing";

    // Every request reaches the owner, a repeated one too.
    model.refreshScreen();
    model.refreshScreen();
    model.refreshClearanceEnvelope();
    EXPECT_EQ(heard.words, (std::vector<std::string>{"UndoPointOnly", "Screen", "Screen", "ClearanceEnvelope"}));
}

TEST(StructureViewModel, SavingAnUnchangedBridgeOnlyDropsThePendingValues)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    BridgeViewModel model(m.ctx, m.bridge->id());
    model.addPending("Offset");
    EXPECT_TRUE(model.isDirty());
    model.saveModel(true, true);
    EXPECT_EQ(model.pendingCount(), 0u);
    EXPECT_FALSE(model.isDirty());
}

TEST(StructureViewModel, TheAffectedAreaIsTheRoadsOrTheBridgesBox)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    BridgeViewModel model(m.ctx, m.bridge->id());
    BBox2d roadBox, bridgeBox;
    std::set<short> classes{-7};
    ASSERT_TRUE(model.getAffectedAreaAndAssets(roadBox, classes, true));
    EXPECT_TRUE(classes.count(-7)) << "classes are added to what the set holds";
    EXPECT_TRUE(classes.count(m.bridge->id().classID));
    ASSERT_TRUE(model.getAffectedAreaAndAssets(bridgeBox, classes, false));
    EXPECT_FALSE(roadBox.isEmpty());
    EXPECT_FALSE(bridgeBox.isEmpty());

    // A feature that left the model gives nothing and leaves the outputs alone.
    BridgeViewModel gone(m.ctx, ClassFeatureID(m.bridge->id().classID, 987654));
    BBox2d untouched = bridgeBox;
    std::set<short> same = classes;
    EXPECT_FALSE(gone.getAffectedAreaAndAssets(untouched, same, true));
    EXPECT_EQ(same, classes);
    EXPECT_FALSE(gone.isDirty());
    gone.saveModel(true, true);
}

TEST(StructureViewModel, ACopyShowsTheSameFeatureAndHearsItsOwnEdits)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID id = m.bridge->id();
    auto original = std::make_unique<BridgeViewModel>(m.ctx, id);
    original->addPending("Skew");
    BridgeViewModel copy(*original);
    EXPECT_EQ(copy.activeFeature(), id);
    EXPECT_EQ(copy.modelContext(), m.ctx);
    EXPECT_EQ(copy.pendingCount(), 1u);
    original.reset();

    copy.saveModel(false, false);
    RefreshWords heard(copy);
    ASSERT_TRUE(copy.setPropertyValue(StructureAttributesViewModelBase::TagName, Dom(std::string("B-1"))));
    copy.refreshEditStates();
    copy.refreshEditStates();
    EXPECT_EQ(heard.words, (std::vector<std::string>{"UndoPointOnly", "EditState", "EditState"}));
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    EXPECT_EQ(mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m.ctx, id)->featureAttribute(
                  mc::FeatureAttribute::Tag),
              L"B-1");
}

} // namespace structureviewmodeltest
