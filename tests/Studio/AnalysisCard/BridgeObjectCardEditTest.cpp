// A bridge part's object card on the hand-worked bridge: which rows it
// edits, and a refused value, whose rule the row tells while it shows the
// stored value again and the part stays as it was.

#include "../../BridgeStructure/CatalogueBridgeModel.h"

#include <Studio/AnalysisCard/BridgeGirderObjectCard.h>

#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include "common/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using bridge_textbook_test::CatalogueBridge;
using bridge_textbook_test::TextbookBridgeModel;
using kvon::Dom;
using kvon::FlarexBinding;

std::string flag(FlarexBinding* binding, const char* name)
{
    return binding ? binding->valueAt(name).asString() : std::string("no binding");
}

TEST(BridgeObjectCardEdit, ARefusedValueShowsItsRuleAndTheStoredValueAgain)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    kvon::BridgeGirderGroupObjectCard card(nullptr, m.ctx, groups[1]->id());
    FlarexBinding* girders = card.summary()->getBindingByName("group_card_girders");
    ASSERT_TRUE(girders);
    EXPECT_EQ(flag(girders, "value"), "3");
    EXPECT_TRUE(girders->valueAt("editable").asBool(false));
    EXPECT_TRUE(card.summary()->getBindingByName("group_card_name")->valueAt("editable").asBool(false));
    EXPECT_FALSE(card.summary()->getBindingByName("group_card_spacing")->valueAt("editable").asBool(true));

    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"0", "Enter a number of girders from 1 to 100"},
                   {"101", "Enter a number of girders from 1 to 100"},
                   {"2.5", "Enter a number of girders from 1 to 100"},
                   {"three", "Enter a number."}};
    for (const auto& c : refused) {
        girders->setValueAt("value", Dom(std::string(c.typed)), nullptr, true);
        EXPECT_EQ(flag(girders, "value"), "3") << c.typed;
        EXPECT_EQ(flag(girders, "tooltip"), c.message) << c.typed;
    }
    EXPECT_EQ(m.current()->girderGroups()[1]->girders().size(), 3u);
}

// The girder's card edits its name and offsets, the panel's own values; a
// refused offset keeps the girder's and says why.
TEST(BridgeObjectCardEdit, AGirderCardEditsItsNameAndOffsetsAndRefusesANegativeOne)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto girders = m.current()->girderGroups().at(0)->girders();
    ASSERT_EQ(girders.size(), 3u);
    kvon::BridgeGirderObjectCard card(nullptr, m.ctx, girders[1]->id());
    FlarexBinding* start = card.attributes()->getBindingByName("girder_card_start_offset");
    FlarexBinding* end = card.attributes()->getBindingByName("girder_card_end_offset");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(flag(start, "value"), "0.00 m");
    EXPECT_TRUE(start->valueAt("editable").asBool(false));
    EXPECT_TRUE(end->valueAt("editable").asBool(false));
    EXPECT_TRUE(card.summary()->getBindingByName("girder_card_name")->valueAt("editable").asBool(false));
    EXPECT_FALSE(card.summary()->getBindingByName("girder_card_length")->valueAt("editable").asBool(true));

    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"-0.5", "Enter a value of 0 or more"},
                   {"-0.5 m", "Enter a value of 0 or more"},
                   {"half", "Enter a number."}};
    for (FlarexBinding* offset : {start, end})
        for (const auto& c : refused) {
            offset->setValueAt("value", Dom(std::string(c.typed)), nullptr, true);
            EXPECT_EQ(flag(offset, "value"), "0.00 m") << c.typed;
            EXPECT_EQ(flag(offset, "tooltip"), c.message) << c.typed;
        }
    const auto girder = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IBridgeGirder>(
        m.ctx, girders[1]->id());
    ASSERT_TRUE(girder);
    EXPECT_EQ(girder->startOffset(), 0.0);
    EXPECT_EQ(girder->endOffset(), 0.0);
}

// The application's bridge services as far as the card reaches them: the
// catalogue's sizes, each edit one step, the selection asked for.
struct CardSteps : bridge_textbook_test::PartSizes {
    bool recordUndoStep(const std::wstring& text, const StructureEdits& edits) const override
    {
        kvon::BBox2d area;
        std::set<short> classes;
        if (!edits(area, classes))
            return false;
        steps.push_back(text);
        return true;
    }
    bool selectAndZoomTo(const kvon::ClassFeatureID& feature) const override
    {
        selected = feature;
        return true;
    }
    mutable std::vector<std::wstring> steps;
    mutable kvon::ClassFeatureID selected;
};

struct RegisteredCardSteps {
    RegisteredCardSteps()
    {
        kvon::DynamicServiceManager::instance().registerService(steps, typeid(kvon::ModelCore::IBridgeServices));
    }
    ~RegisteredCardSteps()
    {
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IBridgeServices));
    }
    std::shared_ptr<CardSteps> steps = std::make_shared<CardSteps>();
};

std::shared_ptr<kvon::ModelCore::IBridgeGirder> girderAt(const TextbookBridgeModel& m, int span, int index)
{
    for (const auto& g : m.current()->girders())
        if (g->definition()["span"].asInt(-1) == span && g->definition()["index"].asInt(-1) == index)
            return g;
    return nullptr;
}

// The shape chooser lists the catalogue's precast girders; a choice is one
// step that lays the bridge out with it and selects the girder in its place.
// A size of another kind, or one the catalogue lacks, leaves the girder.
TEST(BridgeObjectCardEdit, AGirderCardChoosesItsShapeFromTheCatalogue)
{
    CatalogueBridge m;
    ASSERT_TRUE(m.bridge);
    const RegisteredCardSteps services;
    const auto girder = girderAt(m, 0, 1);
    ASSERT_TRUE(girder);
    kvon::BridgeGirderObjectCard card(nullptr, m.ctx, girder->id());
    FlarexBinding* shape = card.summary()->getBindingByName("girder_card_shape");
    ASSERT_TRUE(shape);
    EXPECT_EQ(card.shapes(), (std::vector<std::wstring>{L"BG-2400", L"IG-1600", L"IG-2000"}));
    EXPECT_EQ(shape->valueAt("enums"), Dom::FromJson(R"(["BG-2400","IG-1600","IG-2000"])"));
    EXPECT_EQ(shape->valueAt("value").asInt(-2), 1);
    EXPECT_TRUE(shape->valueAt("editable").asBool(false));

    for (const wchar_t* refused : {L"CP-1200", L"NOPE", L""}) {
        EXPECT_FALSE(card.updateShape(refused));
        EXPECT_EQ(flag(shape, "tooltip"), "The girder catalogue has no precast girder of that shape.");
        EXPECT_EQ(shape->valueAt("value").asInt(-2), 1);
    }
    EXPECT_TRUE(services.steps->steps.empty());
    EXPECT_EQ(girderAt(m, 0, 1)->shape(), L"IG-1600");

    // Chosen as the user does, by its place in the list.
    ASSERT_TRUE(shape->setValueAt("value", Dom(2), nullptr, true));
    EXPECT_EQ(services.steps->steps, std::vector<std::wstring>{L"Edit girder"});
    const auto laid = girderAt(m, 0, 1);
    ASSERT_TRUE(laid);
    EXPECT_NE(laid->id(), girder->id());
    EXPECT_EQ(laid->shape(), L"IG-2000");
    EXPECT_EQ(laid->dimension(L"Depth"), 2.0);
    EXPECT_EQ(services.steps->selected, laid->id());
    EXPECT_EQ(girderAt(m, 0, 0)->shape(), L"IG-1600");
    EXPECT_EQ(flag(shape, "tooltip"), "");
}

// A steel plate girder's plates make its shape: the chooser shows its own
// and stays shut, and a shape sent to it is refused with that reason.
TEST(BridgeObjectCardEdit, ASteelPlateGirderKeepsItsShape)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto girder = girderAt(m, 0, 1);
    ASSERT_TRUE(girder);
    ASSERT_EQ(girder->girderTypeNumber(), 1);
    const std::wstring own = girder->shape();
    kvon::BridgeGirderObjectCard card(nullptr, m.ctx, girder->id());
    FlarexBinding* shape = card.summary()->getBindingByName("girder_card_shape");
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->valueAt("editable").asBool(true));
    // Its type is the girder's own, though the bridge's settings keep the default.
    ASSERT_EQ(m.current()->girderType(), kvon::ModelCore::BridgeModel::GirderParametric);
    FlarexBinding* type = card.summary()->getBindingByName("girder_card_type");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->valueAt("value").asString(), "Steel plate");
    const std::string message = "A steel plate girder takes its shape from its plates.";
    EXPECT_EQ(flag(shape, "tooltip"), message);
    EXPECT_FALSE(girder->setShape(L"IG-2000"));
    EXPECT_FALSE(card.updateShape(L"IG-2000"));
    EXPECT_EQ(flag(shape, "tooltip"), message);
    EXPECT_EQ(girderAt(m, 0, 1)->shape(), own);
    EXPECT_EQ(girderAt(m, 0, 1)->id(), girder->id());
}

// Types as the user does into a card's row (Return); the reload after an
// accepted value comes a turn later.
void settle()
{
    oriv::test::app();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void typeInto(FlarexBinding* row, const char* text)
{
    ASSERT_TRUE(row);
    row->setValueAt("value", Dom(std::string(text)), nullptr, true);
    settle();
}

void chooseIn(FlarexBinding* row, int index)
{
    ASSERT_TRUE(row);
    row->setValueAt("value", Dom(index), nullptr, true);
    settle();
}

// The bridge card's parts edit what the bridge's panel edits: each accepted
// value one "Edit bridge" step, stored in the bridge and shown again; a
// refused one shows the stored value with the rule and leaves no step.
TEST(BridgeObjectCardEdit, TheBridgeCardEditsItsPiersClearanceDeckAndStandard)
{
    oriv::test::app();
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const RegisteredCardSteps services;
    kvon::BridgeObjectCard card(nullptr, m.ctx, m.current()->id());
    const auto row = [&](const std::shared_ptr<kvon::BridgeObjectCardSection>& section, const char* name) {
        return section->getBindingByName(name);
    };
    FlarexBinding* piers = row(card.piers(), "bridge_card_pier_count");
    FlarexBinding* diaphragm = row(card.piers(), "bridge_card_diaphragm_width");
    FlarexBinding* thickness = row(card.deck(), "bridge_card_deck_thickness");
    FlarexBinding* concrete = row(card.deck(), "bridge_card_deck_concrete");
    FlarexBinding* start = row(card.clearance(), "bridge_card_clearance_start");
    FlarexBinding* end = row(card.clearance(), "bridge_card_clearance_end");
    ASSERT_TRUE(piers && diaphragm && thickness && concrete && start && end);
    EXPECT_EQ(flag(piers, "value"), std::to_string(m.current()->piers().size()));
    EXPECT_EQ(flag(row(card.clearance(), "bridge_card_clearance_setting"), "value"), "5.00 m");
    const std::string storedThickness = flag(thickness, "value");
    EXPECT_EQ(storedThickness.substr(storedThickness.size() - 2), " m");
    EXPECT_EQ(row(card.attributes(), "bridge_card_design_standard")->valueAt("enums").size(), 8u);

    const struct {
        FlarexBinding* row;
        const char* typed;
        const char* rule; // the start of the refusal's words
    } refused[] = {{diaphragm, "0.05", "Enter 0 or a width from"},
                   {diaphragm, "5.01 m", "Enter 0 or a width from"},
                   {thickness, "-0.2", "Enter a value of 0 or more"},
                   {concrete, "strong", "Enter a number."}};
    for (const auto& c : refused) {
        const std::string before = flag(c.row, "value");
        typeInto(c.row, c.typed);
        EXPECT_EQ(flag(c.row, "value"), before) << c.typed;
        EXPECT_EQ(flag(c.row, "tooltip").rfind(c.rule, 0), 0u) << c.typed << ": " << flag(c.row, "tooltip");
    }
    EXPECT_TRUE(services.steps->steps.empty());
    // No envelope yet: its values wait for it.
    EXPECT_FALSE(start->valueAt("editable").asBool(true));
    EXPECT_EQ(flag(start, "tooltip"), "This bridge has no clearance; show it first");

    typeInto(thickness, "0.35 m");
    EXPECT_DOUBLE_EQ(m.current()->settings().deckSection.thickness, 0.35);
    EXPECT_EQ(flag(thickness, "value"), "0.35 m");
    typeInto(concrete, "40");
    EXPECT_DOUBLE_EQ(m.current()->settings().deckSection.concreteStrength, 40.0);
    EXPECT_EQ(flag(concrete, "value"), "40.00 MPa");
    chooseIn(row(card.attributes(), "bridge_card_design_standard"), 3);
    EXPECT_EQ(m.current()->settings().designStandard, kvon::ModelCore::BridgeModel::Eurocode);
    chooseIn(row(card.piers(), "bridge_card_continuity"), 2);
    EXPECT_EQ(m.current()->piers().front()->girderContinuity(), kvon::ModelCore::BridgeModel::DeckAndGirders);

    // Shown, the clearance gets an envelope over the whole bridge; its
    // start may not pass its end.
    chooseIn(row(card.clearance(), "bridge_card_show_clearance"), 1);
    ASSERT_EQ(m.current()->settings().clearances.size(), 1u);
    EXPECT_DOUBLE_EQ(m.current()->settings().clearances.front().endOffset, TextbookBridgeModel::Length);
    EXPECT_EQ(flag(end, "value"), "105.00 m");
    EXPECT_TRUE(start->valueAt("editable").asBool(false));
    typeInto(end, "40");
    EXPECT_EQ(flag(end, "value"), "40.00 m");
    typeInto(start, "60");
    EXPECT_EQ(flag(start, "value"), "0.00 m");
    EXPECT_FALSE(flag(start, "tooltip").empty());
    typeInto(start, "40");
    EXPECT_DOUBLE_EQ(m.current()->settings().clearances.front().startOffset, 40.0);
    // A negative diaphragm width is taken as none: the girders then meet
    // over the piers through the deck alone.
    typeInto(diaphragm, "0.5");
    EXPECT_EQ(flag(diaphragm, "value"), "0.50 m");
    typeInto(diaphragm, "-2");
    EXPECT_EQ(flag(diaphragm, "value"), "0.00 m");
    EXPECT_EQ(flag(diaphragm, "tooltip"), "");
    for (const auto& pier : m.current()->piers()) {
        EXPECT_DOUBLE_EQ(pier->diaphragmWidth(), 0.0);
        EXPECT_EQ(pier->girderContinuity(), kvon::ModelCore::BridgeModel::DeckOnly);
    }
    EXPECT_EQ(services.steps->steps, std::vector<std::wstring>(9, L"Edit bridge"));
}

// The group card edits its end gaps, lateral spacings and plan shape and
// its concrete girders' materials; its stations are shown, not edited.
TEST(BridgeObjectCardEdit, TheGroupCardEditsItsGapsSpacingsPlanAndConcrete)
{
    oriv::test::app();
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const RegisteredCardSteps services;
    const auto group = m.current()->girderGroups().at(1);
    kvon::BridgeGirderGroupObjectCard card(nullptr, m.ctx, group->id());
    FlarexBinding* startStation = card.attributes()->getBindingByName("group_card_start_station");
    FlarexBinding* gap = card.attributes()->getBindingByName("group_card_start_gap");
    FlarexBinding* concrete = card.materials()->getBindingByName("group_card_concrete");
    ASSERT_TRUE(startStation && gap && concrete);
    EXPECT_FALSE(startStation->valueAt("editable").asBool(true));
    EXPECT_EQ(flag(startStation, "value"), QString("%1 m").arg(group->startStation(), 0, 'f', 2).toStdString());
    EXPECT_TRUE(gap->valueAt("editable").asBool(false));

    typeInto(gap, "-0.1");
    EXPECT_EQ(flag(gap, "tooltip"), "Enter a value of 0 or more");
    EXPECT_TRUE(services.steps->steps.empty());
    typeInto(gap, "0.08");
    // A gap shortens the span's girders: the span is laid out again, the
    // group a new row, which the card follows.
    const auto current = [&] { return m.current()->girderGroups().at(1); };
    ASSERT_TRUE(current());
    EXPECT_DOUBLE_EQ(current()->startGap(), 0.08);
    EXPECT_EQ(card.classFeatureID(), current()->id());
    EXPECT_EQ(flag(gap, "value"), "0.08 m");
    chooseIn(card.attributes()->getBindingByName("group_card_girders_in_plan"), 1);
    EXPECT_TRUE(current()->curvedInPlan());
    typeInto(concrete, "45 MPa");
    for (const auto& girder : current()->girders()) {
        kvon::ModelCore::BridgeGirderMaterial material;
        ASSERT_TRUE(girder->material(material));
        EXPECT_DOUBLE_EQ(material.concreteStrength, 45.0);
    }
    EXPECT_EQ(flag(concrete, "value"), "45.00 MPa");
    EXPECT_EQ(services.steps->steps, std::vector<std::wstring>(3, L"Edit girder group"));
}

} // namespace

namespace {

// The group card shows its outer and inner girders' shapes; a size typed
// for the inner ones is one step that lays the span out with it, the outer
// girders kept; a size the catalogue lacks is refused and changes nothing.
TEST(BridgeObjectCardEdit, TheGroupCardTypesItsInnerGirdersShape)
{
    oriv::test::app();
    CatalogueBridge m;
    ASSERT_TRUE(m.bridge);
    const RegisteredCardSteps services;
    const auto group = m.current()->girderGroups().at(0);
    ASSERT_EQ(group->girders().size(), 3u);
    kvon::BridgeGirderGroupObjectCard card(nullptr, m.ctx, group->id());
    FlarexBinding* outer = card.summary()->getBindingByName("group_card_external_shape");
    FlarexBinding* inner = card.summary()->getBindingByName("group_card_internal_shape");
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(flag(outer, "value"), "IG-1600");
    EXPECT_EQ(flag(inner, "value"), "IG-1600");
    EXPECT_TRUE(inner->valueAt("editable").asBool(false));

    typeInto(inner, "NOPE");
    EXPECT_TRUE(services.steps->steps.empty());
    EXPECT_EQ(girderAt(m, 0, 1)->shape(), L"IG-1600");

    typeInto(inner, "IG-2000");
    EXPECT_EQ(services.steps->steps, std::vector<std::wstring>{L"Edit girder group"});
    EXPECT_EQ(girderAt(m, 0, 1)->shape(), L"IG-2000");
    EXPECT_EQ(girderAt(m, 0, 0)->shape(), L"IG-1600");
    EXPECT_EQ(girderAt(m, 0, 2)->shape(), L"IG-1600");
}

} // namespace
