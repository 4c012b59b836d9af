// A deck's panel view model on the hand-worked bridge (105 m, three spans,
// deck top 118.75 m over ground at 100 m): its analysis values checked and
// kept in the bridge's settings, its haunches laid out under the deck with
// the girders and piers following, the continuity over every pier, and
// what a steel plate girder bridge's deck offers.

#include "../CatalogueBridgeModel.h"
#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/ComponentDimensionsViewModel.h>
#include <BridgeStructure/view_models/DeckAttributesViewModel.h>
#include <BridgeStructure/view_models/SliceViewModel.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace deckattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = DeckAttributesViewModel;
using kvon::Platform::Properties::Property;
namespace ppcShipped = kvon::ParametricPartCatalog;

namespace {

// Flattens the z of every girder point into one list, girder by girder and point by point. Lists
// taken before and after a layout can therefore be compared index by index, provided the layout
// gives the same number of points; the test asserts equal sizes before it does so.
std::vector<double> girderTops(const mc::IBridgeModel& bridge)
{
    std::vector<double> tops;
    for (const auto& girder : bridge.girders())
        for (const Vec3d& p : girder->points())
            tops.push_back(p.z);
    return tops;
}

// One height per pier in the bridge's pier order, so index i means the same pier before and after
// a layout. Three spans give two piers, hence the size of 2 asserted in the test.
std::vector<double> pierHeights(const mc::IBridgeModel& bridge)
{
    std::vector<double> heights;
    for (const auto& pier : bridge.piers())
        heights.push_back(pier->dimension(L"Height"));
    return heights;
}

} // namespace

TEST(DeckAttributesViewModel, AHaunchLowersTheGirdersAndShortensThePiers)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto before = m.current();
    ASSERT_TRUE(before->deck());
    VM model(m.ctx, before->deck()->id(), "Deck");
    // The deck starts with haunches switched on but of zero height, so the whole height entered
    // later shows up as movement: 0.1 - 0 = 0.1 m.
    EXPECT_EQ(model.getPropertyValue(VM::HasHaunchesName), Dom(true));
    EXPECT_EQ(model.getPropertyValue(VM::DeckNominalHaunchHeightName).asDouble(-1), 0.0);
    // Plain numbers are copied out before any edit; they serve as the baseline for both the
    // lowered layout and the return to an unhaunched one.
    const std::vector<double> tops = girderTops(*before), heights = pierHeights(*before);
    ASSERT_FALSE(tops.empty());
    ASSERT_EQ(heights.size(), 2u);
    Words words(model);

    // NaN is tried beside a negative number because every ordered comparison with it is false, so
    // a bare "less than 0" test would let it through. The refusal text read after the loop is the
    // one left by the last value, NaN.
    for (const double refused : {-0.01, double(NAN)})
        EXPECT_FALSE(model.setPropertyValue(VM::DeckNominalHaunchHeightName, Dom(refused))) << refused;
    EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
    EXPECT_TRUE(words.take().empty());

    // The id is kept because saving the haunch replaces the deck's row; it is the only way to tell
    // afterwards that the view model moved on to the new one.
    const ClassFeatureID oldDeck = model.activeFeature();
    // Setting only holds the value: its marker goes to 2 and the active feature stays the same.
    // The layout runs in saveModel, which brings the marker back to 0.
    ASSERT_TRUE(model.setPropertyValue(VM::DeckNominalHaunchHeightName, Dom(0.1)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"}); // held until saved
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::DeckNominalHaunchHeightName).asInt(-1), 2);
    EXPECT_EQ(model.activeFeature(), oldDeck);
    // Saving with true is announced as "ScreenWithSelect"; the saves with false in the next test
    // are announced as "Screen".
    model.saveModel(true);
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::DeckNominalHaunchHeightName).asInt(-1), 0);
    // Fetched again after the save, since the earlier bridge object and deck id describe the state
    // before the layout.
    const auto after = m.current();
    // The bridge was laid out anew: the view model shows the new deck row.
    ASSERT_TRUE(after->deck());
    EXPECT_NE(model.activeFeature(), oldDeck);
    EXPECT_EQ(model.activeFeature(), after->deck()->id());
    const Dom values = after->deck()->definition()["parametricValues"];
    // One entered height has to reach every stored value whose name contains "HaunchHeight". The
    // count guards the loop: without it, a deck with no such keys would pass with nothing
    // compared.
    int keys = 0;
    for (const Dom::Member& member : values.objects())
        if (member.first.find("HaunchHeight") != std::string::npos) {
            EXPECT_DOUBLE_EQ(member.second.asDouble(0), 0.1) << member.first;
            ++keys;
        }
    EXPECT_EQ(keys, 10);
    const std::vector<double> lowered = girderTops(*after), shorter = pierHeights(*after);
    // Sizes are asserted before the loops because both lists are read with one index. The
    // differences are before minus after, so a positive 0.1 means the girder tops went down and
    // the piers became shorter by the haunch height.
    ASSERT_EQ(lowered.size(), tops.size());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] - lowered[i], 0.1, 1e-6) << i;
    ASSERT_EQ(shorter.size(), heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i] - shorter[i], 0.1, 1e-6) << i;
    // The piers stay where they stood.
    EXPECT_NEAR(after->piers().front()->offset(), before->piers().front()->offset(), 1e-6);
    // Reading back from the model shows that 0.1 was stored with the deck, and is not merely the
    // value still held from the edit.
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::DeckNominalHaunchHeightName).asDouble(0), 0.1, 1e-12);

    // Haunches off: the girders are back under the deck slab, and the deck's
    // slices (one at each pier, with the deck's values) are unhaunched too.
    {
        const auto deck = m.current()->deck();
        std::vector<mc::BridgeSlice> slices;
        const int kind = mc::BridgeSliceKind(mc::FeatureType_Deck, false, false);
        const int64_t inUse = mc::NumbersInUseForBridgeSlices(m.ctx);
        // The deck's own values are copied into each slice, HasHaunches included, so the slices
        // start out haunched and the later check for 0.0 proves that switching off changed them. A
        // value that is not a number is copied as 0.
        std::map<std::string, double> values;
        const Dom deckValues = deck->definition()["parametricValues"];
        for (const Dom::Member& member : deckValues.objects())
            values[member.first] = member.second.asDouble(0.0);
        // Each new slice is made with the list built so far and the numbers already in use passed
        // in, so the list has to grow inside the loop.
        for (const auto& pier : m.current()->piers())
            slices.push_back(mc::NewBridgeSlice(slices, kind, pier->offset(), values, inUse));
        // The commit runs only if the slices were written to the deck. The refresh that follows
        // lets the view model take in this change, made behind its back, before the next edit is
        // saved.
        ASSERT_TRUE(mc::WriteBridgeSlices(*deck, slices) && deck->getFeatureUpdate()->commit());
        model.refreshFromModel();
    }
    ASSERT_TRUE(model.setPropertyValue(VM::HasHaunchesName, Dom(false)));
    model.saveModel(false);
    // Two slices are expected, one for each pier. Looking up "HasHaunches" with at() throws if the
    // key was dropped, so a slice that lost the value fails the test instead of reading as 0.
    const std::vector<mc::BridgeSlice> unhaunched = mc::ReadBridgeSlices(m.current()->deck()->definition());
    ASSERT_EQ(unhaunched.size(), 2u);
    for (const mc::BridgeSlice& slice : unhaunched)
        EXPECT_EQ(slice.parametricValues.at("HasHaunches"), 0.0);
    const std::vector<double> back = girderTops(*m.current());
    ASSERT_EQ(back.size(), tops.size());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(back[i], tops[i], 1e-6) << i;
}

TEST(DeckAttributesViewModel, AnalysisValuesAreCheckedAndKeptWithTheBridge)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    Words words(model);
    // Pairs each property name with a pointer to the settings field it must end up in, so one loop
    // can check every row through deckSection.*row.field.
    const struct {
        const char* key;
        double mc::BridgeDeckSection::*field;
    } rows[] = {{VM::ConcreteStrengthName, &mc::BridgeDeckSection::concreteStrength},
                {VM::SuperimposedDeadloadName, &mc::BridgeDeckSection::superimposedDeadLoad},
                {VM::WearingSurfaceThicknessName, &mc::BridgeDeckSection::wearingSurfaceThickness},
                {VM::LeftBarrierWidthName, &mc::BridgeDeckSection::leftBarrierWidth},
                {VM::RightBarrierWidthName, &mc::BridgeDeckSection::rightBarrierWidth}};
    // The value grows with each row: 0.5, 0.75, 1.0, 1.25, 1.5. As no two rows share a number, a
    // value saved into another row's field would be noticed.
    double value = 0.5;
    for (const auto& row : rows) {
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(-1.0))) << row.key;
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(double(NAN)))) << row.key;
        EXPECT_TRUE(words.take().empty()) << row.key;
        ASSERT_TRUE(model.setPropertyValue(row.key, Dom(value))) << row.key;
        EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"}) << row.key;
        EXPECT_EQ(model.markerProperties()->getPropertyValue(row.key).asInt(-1), 2) << row.key;
        // Each row is saved before the next is edited, so the single "Screen", the cleared marker
        // and the absence of pending changes belong to this row alone.
        model.saveModel(false);
        EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"}) << row.key;
        EXPECT_EQ(model.markerProperties()->getPropertyValue(row.key).asInt(-1), 0) << row.key;
        EXPECT_FALSE(model.hasPendingChanges()) << row.key;
        EXPECT_DOUBLE_EQ(m.current()->settings().deckSection.*row.field, value) << row.key;
        value += 0.25;
    }
    // A rename alone is an undo point; the deck keeps its row.
    const ClassFeatureID deck = model.activeFeature();
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string("Main deck"))));
    EXPECT_TRUE(words.take().empty()); // a name asks for no edit states
    EXPECT_FALSE(model.markerProperties()->getProperty(VM::Name));
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(m.current()->deck()->name(), L"Main deck");
    EXPECT_EQ(model.activeFeature(), deck);
}

TEST(DeckAttributesViewModel, ContinuityReachesEveryPier)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    EXPECT_EQ(model.getPropertyValue(VM::GirderContinuityName).asInt(-1), int64_t(mc::BridgeModel::SimplySupported));
    Words words(model);
    // Unlike the haunch height and the analysis values, continuity is not held for a save: setting
    // it announces "Screen" straight away, and the piers read next already carry it.
    ASSERT_TRUE(model.setPropertyValue(VM::GirderContinuityName, Dom(int64_t(mc::BridgeModel::DeckAndGirders))));
    EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"});
    for (const auto& pier : m.current()->piers())
        EXPECT_EQ(pier->girderContinuity(), mc::BridgeModel::DeckAndGirders);

    // Navigation: the road's bridges above, the deck alone beside.
    std::string key, name;
    // The call returns the entries and also fills key with that of the current one. An entry is a
    // key paired with a name and an id, so second.second is the feature id.
    const auto parents = model.getParentsNaviagtion(key, name, "B", "Bridge");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front().second.second, m.bridge->id());
    EXPECT_EQ(key, parents.front().first);
    // The key is the given prefix followed by the place in the list: "D" and 1 for the only deck.
    const auto siblings = model.getSiblingsNaviagtion(key, name, "D", "Deck");
    ASSERT_EQ(siblings.size(), 1u);
    EXPECT_EQ(key, "D1");
    EXPECT_EQ(siblings.front().second.second, model.activeFeature());
}

TEST(DeckAttributesViewModel, ASteelPlateGirderDeckOffersOnlyItsNameAndSize)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    // The settings are copied, changed and put back as a whole, then stored with updateSettings.
    // This must come before the view model is built, because the rows it offers are checked right
    // after construction.
    mc::BridgeModelSettings settings = bridge->settings();
    settings.girderType = mc::BridgeModel::GirderSteelPlate;
    ASSERT_TRUE(bridge->setSettings(settings) && bridge->updateSettings());
    VM model(m.ctx, m.current()->deck()->id(), "Deck");
    for (const char* absent : {VM::ConcreteStrengthName, VM::GirderContinuityName, VM::HasHaunchesName,
                               VM::DeckNominalHaunchHeightName})
        EXPECT_FALSE(model.getProperty(absent)) << absent;
    EXPECT_NEAR(model.getPropertyValue(VM::LengthName).asDouble(0), TextbookBridgeModel::Length, 1e-6);
    EXPECT_NEAR(model.getPropertyValue(VM::StartWidthName).asDouble(0), TextbookBridgeModel::DeckWidth, 1e-6);
    EXPECT_TRUE(model.getProperty(VM::LengthName)->isReadOnly());
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Deck");

    // Not a deck: no rows of its own.
    VM pier(m.ctx, m.current()->piers().front()->id(), "Deck");
    EXPECT_FALSE(pier.getProperty(VM::LengthName));
}

// A deck that keeps no haunch values (written before the layout kept them)
// takes both from its catalogue size; one value alone offers neither.
TEST(DeckAttributesViewModel, HaunchValuesTheDeckLacksComeFromItsCatalogueSize)
{
    // A copy of the shipped bridge parts whose slab deck size names a haunch.
    QTemporaryDir library;
    // The folder and its contents are deleted when this object goes out of scope. It is declared
    // before the bridge below, so it outlives the bridge whose catalogue reads from it.
    ASSERT_TRUE(library.isValid());
    const QString from = oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Parts/BridgeStructure";
    // A std::function is used because the lambda calls itself for subfolders, which a variable
    // declared with auto could not do in its own initializer.
    const std::function<void(const QString&, const QString&)> copy = [&copy](const QString& source,
                                                                            const QString& target) {
        QDir().mkpath(target);
        // Leaving out "." and ".." keeps the recursion from entering the same folder or its parent
        // without end. The cast to void gives both branches of the conditional the same type, as
        // QFile::copy returns a bool.
        for (const QFileInfo& entry : QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            entry.isDir() ? copy(entry.filePath(), target + "/" + entry.fileName())
                          : void(QFile::copy(entry.filePath(), target + "/" + entry.fileName()));
    };
    copy(from, library.path() + "/Parts/BridgeStructure");
    QFile item(library.path() + "/Parts/BridgeStructure/SlabDeck/SlabDeck.PraxItem");
    ASSERT_TRUE(item.open(QIODevice::ReadOnly));
    QByteArray text = item.readAll();
    item.close();
    // The text to replace is asserted first, because replace() does nothing when it finds no match
    // and the cases below would then run against a size without haunch values.
    ASSERT_TRUE(text.contains("\"Thickness\": 0.25,"));
    text.replace("\"Thickness\": 0.25,", "\"HasHaunches\": 1, \"NominalHaunchHeight\": 0.08, \"Thickness\": 0.25,");
    ASSERT_TRUE(item.open(QIODevice::WriteOnly | QIODevice::Truncate));
    item.write(text);
    item.close();

    bridge_textbook_test::CatalogueBridge m;
    ASSERT_TRUE(m.bridge);
    // The deck's row as an older file holds it: its size, and only some
    // (or none) of the haunch values.
    const auto keep = [&m](const char* values) {
        const auto deck = m.current()->deck();
        ASSERT_TRUE(deck->setPartSizeId(L"SD-250"));
        ASSERT_TRUE(deck->getFeatureUpdate()->commit());
        // The definition is read only after the size has been committed, so writing it back keeps
        // the new size. Its parametric values are replaced outright, which drops the haunch values
        // the layout had stored.
        Dom definition = m.current()->deck()->definition();
        definition["parametricValues"] = Dom::FromJson(values);
        ASSERT_TRUE(m.setRoadValue(deck->id(), L"Definition",
                                   fdo::Value(QString::fromStdString(definition.ToJson()).toStdWString())));
        // The row was written directly, not through the deck object, so the cached deck is dropped
        // to make the next read come from the row.
        mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, deck->id());
    };
    // The has and height fields count only when offered is true; the loop skips them otherwise,
    // and the last case merely fills them with zeros.
    struct Case {
        const char* what;
        bool haunchedCatalogue;
        const char* values;
        bool offered;
        double has, height;
    };
    // In the third case the deck keeps HasHaunches 0 and takes 0.08 from its size, so the two
    // values can come from different places. In the last, no height is found anywhere, and the
    // kept HasHaunches is not offered alone.
    const Case cases[] = {
        {"neither kept, the size says both", true, R"({"Thickness":0.3})", true, 1.0, 0.08},
        {"both kept: the deck's own", true, R"({"HasHaunches":0,"NominalHaunchHeight":0.02})", true, 0.0, 0.02},
        {"height from the size", true, R"({"HasHaunches":0})", true, 0.0, 0.08},
        {"one kept, the size says none", false, R"({"HasHaunches":1})", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for every case, or the last one would still find the haunched library put in by
        // the case before it.
        m.catalogue->managers.clear();
        if (c.haunchedCatalogue)
            m.catalogue->managers[ppcShipped::CatalogManager::S_BRIDGE_CONTENT_DOMAIN] =
                std::make_shared<ppcShipped::CatalogManager>(
                    std::make_shared<ContentManagement::ContentLibrary>(library.path().toStdWString(), L"/Styles/",
                                                                        nullptr),
                    L"", L"", L"", ppcShipped::CatalogManager::S_BRIDGE_CONTENT_DOMAIN);
        keep(c.values);
        VM model(m.ctx, m.current()->deck()->id(), "Deck");
        // The haunch rows come as a pair: both or neither, never one.
        EXPECT_EQ(model.haunchParameters().size(), c.offered ? 2u : 0u) << c.what;
        EXPECT_EQ(bool(model.getProperty(VM::HasHaunchesName)), c.offered) << c.what;
        EXPECT_EQ(bool(model.getProperty(VM::DeckNominalHaunchHeightName)), c.offered) << c.what;
        if (!c.offered)
            continue;
        EXPECT_EQ(model.getPropertyValue(VM::HasHaunchesName), Dom(c.has != 0.0)) << c.what;
        EXPECT_NEAR(model.getPropertyValue(VM::DeckNominalHaunchHeightName).asDouble(-1), c.height, 1e-9) << c.what;
    }
}

// The deck's slopes are its road's: its dimensions card shows them in
// percent, read only; a feature that is no deck leaves the access map alone.
TEST(DeckAttributesViewModel, TheDeckSlopesAreTheRoadsAndShownReadOnly)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto deck = m.current()->deck();
    ASSERT_TRUE(deck);
    std::map<std::string, Property::Access> access;
    VM::getOverrideAccessStates(m.ctx, deck->id(), access);
    // The size is asserted before the lookups because operator[] on a map would add a missing key
    // itself.
    ASSERT_EQ(access.size(), 2u);
    EXPECT_EQ(access[VM::LeftDeckSlopeSlicePropertyName], Property::Read);
    EXPECT_EQ(access[VM::RightDeckSlopeSlicePropertyName], Property::Read);

    // The deck stores its slopes as fractions and the card shows them times 100: a stored -0.02
    // reads -2.
    const Dom definition = deck->definition();
    ASSERT_TRUE(definition["crossSlopeLeft"].isNumber());
    ComponentDimensionsViewModel card(m.ctx, deck->id(), access);
    // The deck panel's own card (its slices') alike, also once read again.
    VM panel(m.ctx, deck->id(), "Deck");
    ASSERT_TRUE(dynamic_cast<SliceViewModel*>(panel.dimensionAttributes()));
    // Refreshed on purpose before the comparison, so the loop also proves that the rows stay read
    // only and in percent after a second reading.
    panel.dimensionAttributes()->refreshFromModel();
    for (ComponentDimensionsViewModel* shown : {&card, panel.dimensionAttributes()})
        for (const auto& [row, stored] : {std::pair{VM::LeftDeckSlopeSlicePropertyName, "crossSlopeLeft"},
                                          std::pair{VM::RightDeckSlopeSlicePropertyName, "crossSlopeRight"}}) {
            // NAN is the fallback on both sides, so a slope that is missing or not a number fails
            // the comparison, where a fallback of 0 could match by accident.
            const auto property = shown->getProperty(row);
            ASSERT_TRUE(property) << row;
            EXPECT_TRUE(property->isReadOnly()) << row;
            EXPECT_NEAR(property->getValue().asDouble(NAN), 100.0 * definition[stored].asDouble(NAN), 1e-9) << row;
        }
    // A normal crown: each half falls 2 % from the centreline.
    EXPECT_NEAR(card.getPropertyValue(VM::LeftDeckSlopeSlicePropertyName).asDouble(NAN), -2.0, 1e-6);

    // The map starts with an unrelated entry. Neither a pier's id nor a default-constructed one
    // may add to it, so its size stays 1.
    std::map<std::string, Property::Access> untouched = {{"Other", Property::ReadWrite}};
    VM::getOverrideAccessStates(m.ctx, m.current()->piers().front()->id(), untouched);
    VM::getOverrideAccessStates(m.ctx, ClassFeatureID(), untouched);
    EXPECT_EQ(untouched.size(), 1u);
    // A pier's card has no slope rows.
    EXPECT_FALSE(ComponentDimensionsViewModel(m.ctx, m.current()->piers().front()->id())
                     .getProperty(VM::LeftDeckSlopeSlicePropertyName));
}

} // namespace deckattributesviewmodeltest
