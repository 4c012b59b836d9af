// Properties edited in a floating panel: the panel binding handler's panel
// is given the action handler's properties, shown once per property, and
// goes (with the change binding) when the property goes.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/IPanelUiBindingHandler.h>
#include <Framework/FeaturePropertySystem/PanelUiHandler.h>
#include <Framework/FeaturePropertySystem/SolverPanel.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

namespace paneltest {

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

// Keeps the list handed to setProperties, so a test can read back what the handler passed in. Each
// call replaces the previous list.
class PtPanel : public dg::SolverPanel {
public:
    PtPanel() : SolverPanel(nullptr, "Solver", "solver", L"", L"") {}
    void setProperties(const std::vector<std::shared_ptr<Property>>& properties) override { shown = properties; }
    std::vector<std::shared_ptr<Property>> shown;
};

// Registered under HT_Panel and also reachable through the panel interface. With `makes` false it
// answers a request with a null panel.
class PtPanelMaker : public dg::FeaturePropertyBindingHandlerBase, public dg::IPanelUiBindingHandler {
public:
    explicit PtPanelMaker(bool makes = true) : FeaturePropertyBindingHandlerBase(dg::HT_Panel, dg::PL_Editable), m_makes(makes) {}
    std::shared_ptr<dg::SolverPanel> createPanel() override
    {
        // Counted before the result is chosen, so a request that yields null still shows up in
        // `made`.
        ++made;
        return m_makes ? std::make_shared<PtPanel>() : nullptr;
    }
    int made = 0;

private:
    bool m_makes;
};

// Offers one read-write property with the value 50 and declines every action. Tests tell two of
// these apart by the property's name.
class PtActions : public dg::FeaturePropertyActionBindingHandlerBaseAbstract {
public:
    explicit PtActions(const std::string& name = "Speed")
        : properties{std::make_shared<Property>(nullptr, name, Dom(50.0), Property::ReadWrite)}
    {
    }
    bool runAction(const std::string&, const Dom&) override { return false; }
    // The vector is copied but the Property objects are shared, so a panel shows the same
    // instances that are held here.
    std::vector<std::shared_ptr<Property>> getProperties() const override { return properties; }
    std::vector<std::shared_ptr<Property>> properties;
};

using PtHandler = fpstest::CountingHandler<dg::PanelUiHandler>;
using PtBindings = std::vector<std::shared_ptr<kvon::Platform::Properties::IPropertyBindingHandler>>;

// Publishes one property, Solver_1, through a real property manager. The members are initialised
// before the constructor body runs, which lets the body use `maker` and `actions` as defaults.
struct PtFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    std::shared_ptr<PtPanelMaker> maker = std::make_shared<PtPanelMaker>();
    std::shared_ptr<PtActions> actions = std::make_shared<PtActions>();
    dg::FeaturePropertyMgr core;

    PtFeature() : PtFeature(PtBindings()) {}
    // The property's binding handlers, front to back; the default pair
    // without any.
    explicit PtFeature(PtBindings handlers)
    {
        // The type name SolverValue is also the key of the custom handler map below; the two must
        // match for the handlers to belong to this property.
        provider->properties.push_back({"Solver_1", "SolverValue", dg::HT_Panel, Dom::FromJson(R"({"Value": 1})")});
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        if (handlers.empty())
            handlers = {maker, actions};
        (*custom)["SolverValue"] = handlers;
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
    }
    std::shared_ptr<Property> element() const { return list->getProperty("Solver_1"); }
    // The pointer carries no ownership, and front() requires the element to have at least one
    // binding property.
    Property* binding() const { return element()->getBindingProperties().front(); }
};

TEST(PanelUiHandler, ThePropertysPanelShowsTheActionPropertiesWhileThePropertyExists)
{
    oriv::test::app();
    // Declared ahead of the handler that receives its address, so it is destroyed after that
    // handler.
    fpstest::Canvas canvas;
    PtFeature feature;
    {
        PtHandler none(nullptr);
        none.createUi(feature.binding(), feature.element());
        EXPECT_FALSE(none.panel("Solver_1"));
        EXPECT_EQ(feature.maker->made, 0) << "no canvas, no panel";
    }
    PtHandler handler(&canvas);
    handler.createUi(feature.binding(), feature.element());
    // The repeat is deliberate: `made` must stay at 1, and the single value change further down
    // must be counted once, not twice.
    handler.createUi(feature.binding(), feature.element());
    EXPECT_EQ(feature.maker->made, 1);
    const auto panel = std::dynamic_pointer_cast<PtPanel>(handler.panel("Solver_1"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getVisible());
    ASSERT_EQ(panel->shown.size(), 1u);
    EXPECT_EQ(panel->shown.front()->getName(), "Speed");

    // Each setValue in this test uses a new number (2, 3, 4), so a count that stays put cannot be
    // explained by an unchanged value.
    feature.element()->setValue(Dom::FromJson(R"({"Value": 2})"));
    EXPECT_EQ(handler.changes, 1);

    handler.synchronize(feature.list);
    EXPECT_TRUE(handler.panel("Solver_1")) << "still published";
    // The local `panel` still holds a reference here, so the next check is about the handler's own
    // record and not about the panel being destroyed.
    handler.synchronize(std::make_shared<PropertyList>());
    EXPECT_FALSE(handler.panel("Solver_1"));
    feature.element()->setValue(Dom::FromJson(R"({"Value": 3})"));
    EXPECT_EQ(handler.changes, 1) << "unbound with its panel";

    // A property dropped by synchronize can be given a panel again; clearAll must then undo both
    // the panel and the new change binding.
    handler.createUi(feature.binding(), feature.element());
    EXPECT_TRUE(handler.panel("Solver_1"));
    handler.clearAll();
    EXPECT_FALSE(handler.panel("Solver_1"));
    feature.element()->setValue(Dom::FromJson(R"({"Value": 4})"));
    EXPECT_EQ(handler.changes, 1);
}

TEST(PanelUiHandler, TheLastPanelMakerMakesThePanelAndTheFirstActionHandlerFillsIt)
{
    oriv::test::app();
    fpstest::Canvas canvas;
    const auto front = std::make_shared<PtPanelMaker>();
    const auto back = std::make_shared<PtPanelMaker>();
    const auto nothing = std::make_shared<PtPanelMaker>(false);
    const auto first = std::make_shared<PtActions>("Radius");
    const auto second = std::make_shared<PtActions>("Speed");
    // Handler order decides each case. In {first, back, second} the action handler at the front
    // supplies Radius, although a maker sits between it and the other one.
    const struct {
        const char* what;
        PtBindings handlers;
        // Not owning; the shared pointers above keep the makers alive for the whole loop.
        PtPanelMaker* asked;
        const char* shown; // nullptr: no panel; "": an empty list
    } cases[] = {
        {"two makers", {front, back, second}, back.get(), "Speed"},
        {"two action handlers", {first, back, second}, back.get(), "Radius"},
        {"a maker alone", {back}, back.get(), ""},
        {"a maker that makes none", {nothing, first}, nothing.get(), nullptr},
    };
    for (const auto& c : cases) {
        // The makers are shared by all cases, so counts from the previous case have to be cleared.
        for (PtPanelMaker* maker : {front.get(), back.get(), nothing.get()})
            maker->made = 0;
        PtFeature feature(c.handlers);
        PtHandler handler(&canvas);
        handler.createUi(feature.binding(), feature.element());
        EXPECT_EQ(c.asked->made, 1) << c.what;
        // Together with the check above, a total of 1 means the other makers were not asked at
        // all.
        EXPECT_EQ(front->made + back->made + nothing->made, 1) << c.what << ": one maker asked";
        const auto panel = std::dynamic_pointer_cast<PtPanel>(handler.panel("Solver_1"));
        // Done before the branch, so the change count is checked both with and without a panel.
        feature.element()->setValue(Dom::FromJson(R"({"Value": 2})"));
        if (!c.shown) {
            EXPECT_FALSE(panel) << c.what;
            EXPECT_EQ(handler.changes, 1) << c.what << ": its changes are followed all the same";
            continue;
        }
        ASSERT_TRUE(panel) << c.what;
        EXPECT_TRUE(panel->getVisible()) << c.what;
        EXPECT_EQ(handler.changes, 1) << c.what;
        // Null was handled by the `continue` above, so the first character can be read; an empty
        // string selects the empty-list check.
        if (*c.shown) {
            ASSERT_EQ(panel->shown.size(), 1u) << c.what;
            EXPECT_EQ(panel->shown.front()->getName(), c.shown) << c.what;
        } else {
            EXPECT_TRUE(panel->shown.empty()) << c.what;
        }
        handler.removeUi({"Other_1"});
        EXPECT_TRUE(handler.panel("Solver_1")) << c.what << ": removing another name keeps it";
        handler.removeUi({"Solver_1"});
        EXPECT_FALSE(handler.panel("Solver_1")) << c.what;
    }
}

} // namespace paneltest
