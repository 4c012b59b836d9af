// The stack feature: which client holds the stack, what the idle pass does
// with the stack and the shared panels, and the management drop-down.

#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include "StackTestSupport.h"

#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackConfig.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <Oriv_Platform/Properties/Property.h>

#include <common/MessageBoxAnswer.h>

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::SharedPanel;
using kvon::StackClient;
using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;
using oriv::test::stack::Stack;
using Property = kvon::Platform::Properties::Property;

// A model with a fixed answer to hasData(), which decides whether a show claims the stack or
// releases it. The title is one shared property, so a test can change it after the show and see
// whether the header follows.
class StackFeatureTestModel : public kvon::SimpleViewModelHelper {
public:
    explicit StackFeatureTestModel(bool data, const std::string& title = "Road")
        : m_data(data), m_title(std::make_shared<Property>(nullptr, "title", kvon::Dom(title)))
    {
    }
    std::shared_ptr<kvon::IViewModelProperty> getProperty(const std::string&, const std::string&) override
    {
        // No property is known to this model, which is why the header shows a blank asset name.
        return nullptr;
    }
    bool hasData() const override { return m_data; }
    PropertyPtr stackTitle() override { return m_title; }
    const char* assetID() const override { return "road"; }

private:
    bool m_data;
    PropertyPtr m_title;
};

// Vetoes the clients it is told to.
class StackFeatureTestObserver : public StackClient::IStackObserver {
public:
    // Both pointers refer to variables of the test and are not owned, so these must outlive the
    // observer. The list is read at each request, and without a counter multi-selects are not
    // counted.
    explicit StackFeatureTestObserver(std::vector<const StackClient*>* vetoed, int* multiSelects = nullptr)
        : m_vetoed(vetoed), m_multiSelects(multiSelects)
    {
    }
    bool onStackClientRequest(const StackClient* client, StackClient::RequestType) override
    {
        // True lets the request pass; a client found in the list gets false, the veto.
        return std::find(m_vetoed->begin(), m_vetoed->end(), client) == m_vetoed->end();
    }
    void onMultiSelect(const std::vector<StackClient::MultiSelectModelFactory>&) override
    {
        if (m_multiSelects)
            ++*m_multiSelects;
    }

private:
    std::vector<const StackClient*>* m_vetoed;
    int* m_multiSelects;
};

// Answers as told when shown, and counts the shows.
class StackFeatureTestTemplate : public kvon::PanelLayoutTemplate {
public:
    // The answer decides what becomes of the panel's rows: they stay after true and are cleared
    // after false.
    StackFeatureTestTemplate(StackFeature::SharedPanelId id, bool answer) : PanelLayoutTemplate(id), m_answer(answer) {}
    bool show(StackClient&, kvon::IViewModelHelper&) override
    {
        ++shows;
        return m_answer;
    }
    int shows = 0;

private:
    bool m_answer;
};

// Refuses every row change of other clients.
class StackFeatureTestRowsGuard : public StackClient::IStackObserver {
public:
    bool onStackClientSetRows(const StackClient*, const std::shared_ptr<SharedPanel>&) override { return false; }
};

std::shared_ptr<const kvon::RowConfig> stackFeatureTestRow()
{
    return kvon::RowConfig::Generic(
        [](const kvon::RowConfig& c) {
            // Each call makes its own button, so one configuration can serve several panels.
            return c.createRow(std::make_shared<kvon::uiplatform::controls::LabeledToggleButton>("T", false, "t"));
        },
        "T");
}

// Registers a stack feature with the platform for each test and undoes it afterwards. Clients made
// through client() have names, and shown collects the names in the order in which the idle pass
// calls back.
class StackFeatureTest : public oriv::test::stack::StackFixture {
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        feature = std::make_shared<StackFeature>(root);
        // The platform has to know the feature before a test runs, since StackFeature::Get() finds
        // it there.
        ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
        UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());
    }
    void TearDown() override
    {
        // The reverse of the set-up: the platform lets go of the feature first, then the fixture,
        // and the base goes last.
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        feature.reset();
        StackFixture::TearDown();
    }

    // The client whose panels the next idle pass shows, by its shown callback.
    std::shared_ptr<StackClient> client(int priority, const char* name)
    {
        auto made = feature->registerStackClient(priority);
        // Keyed by address and not erased, so callbacks can still be named after the client is
        // unregistered.
        names[made.get()] = name;
        return made;
    }
    void show(const std::shared_ptr<StackClient>& c, kvon::IViewModelHelper* model)
    {
        // The request is served later, from the event loop. The callback holds a copy of the
        // client's pointer, so the client lives until then, and a test must wait before it reads
        // shown.
        c->showPanelsAsync(nullptr, model, [this, c] { shown.push_back(names[c.get()]); });
    }
    kvon::StackPanel* stackPanel(StackFeature::SharedPanelId id) const
    {
        // Points into the view of the shared panel; the feature keeps the panel, and the caller
        // must not delete it.
        return &feature->getSharedPanel(id)->getPanelView()->panel();
    }

    std::shared_ptr<StackFeature> feature;
    std::map<const StackClient*, std::string> names;
    std::vector<std::string> shown;
    StackFeatureTestModel model{true};
};

// A plain TEST without the fixture: the lookups are static, and no feature may be registered for
// the last check.
TEST(StackFeatureNames, TagsAndIds)
{
    EXPECT_EQ(StackFeature::GetPanelTag(StackFeature::Geometry), "geometry");
    // One past the eight built-in panels; an unknown id gives an empty tag.
    EXPECT_EQ(StackFeature::GetPanelTag(static_cast<StackFeature::SharedPanelId>(8)), "");
    EXPECT_EQ(StackFeature::GetPanelDisplayName(StackFeature::Contours), "Contours");
    EXPECT_EQ(StackFeature::GetPanelId("count"), StackFeature::Count);
    // The lookup is case-sensitive, and an unknown tag gives -1.
    EXPECT_EQ(static_cast<int>(StackFeature::GetPanelId("Geometry")), -1);
    EXPECT_EQ(StackFeature::Get(), nullptr) << "no platform, no feature";
}

TEST_F(StackFeatureTest, LoadingRegistersTheBuiltInPanelsWithConfiguredKeys)
{
    EXPECT_EQ(StackFeature::Get(), feature);
    // The tags come back in alphabetical order, which says nothing about the order in the stack.
    EXPECT_EQ(feature->getRegisteredPanelTags(),
              (std::vector<std::string>{"advanced", "attributes", "contours", "count", "description", "geometry",
                                        "lifespan", "type"}));
    // The shipped configuration orders them, Type on top and Advanced last;
    // a panel it left out would have got a key after the last one instead.
    const std::vector<StackFeature::SharedPanelId> shippedOrder{
        StackFeature::Type,  StackFeature::Attributes, StackFeature::Geometry,    StackFeature::Contours,
        StackFeature::Count, StackFeature::Lifespan,   StackFeature::Description, StackFeature::Advanced};
    std::vector<std::string> keys;
    for (const StackFeature::SharedPanelId id : shippedOrder) {
        keys.push_back(stackPanel(id)->getStackSortKey());
        // Nothing has moved a panel yet, so the current key equals its default.
        EXPECT_EQ(stackPanel(id)->getStackSortKeyDefault(), keys.back());
        EXPECT_FALSE(stackPanel(id)->isCollapsed()) << StackFeature::GetPanelTag(id);
    }
    // The same eight keys that a configuration file with eight elements gives by position.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "d", "g", "j", "m", "p", "t", "w"}));
    EXPECT_EQ(stackPanel(StackFeature::Lifespan)->getTitle(), "Lifespan");
    // The tag "type" is taken by a built-in panel, so the second registration is refused.
    EXPECT_FALSE(feature->registerSharedPanel(std::make_shared<SharedPanel>("type", "Again", nullptr)));
    EXPECT_EQ(feature->rootPathHash(), 1);
    feature->onRootPathContentChanged();
    // Each change of the root path's content raises the value by one, here from 1 to 2.
    EXPECT_EQ(feature->rootPathHash(), 2);
}

TEST_F(StackFeatureTest, ArbitrationByPriorityRequestAndVeto)
{
    // One row for each arbitration rule. In the veto row, c1 would win with priority 5 but is
    // refused, so c0 is shown with priority 1.
    const struct {
        const char* name;
        std::vector<int> priorities;
        std::vector<int> requests; // 1 enable, 2 disable
        std::vector<int> vetoedByFirst;
        std::string shown;  // whose panels the idle pass shows; "" none
        bool enabled;
    } cases[] = {
        {"higher priority wins", {1, 5}, {1, 1}, {}, "c1", true},
        {"equal priority: registration order", {3, 3}, {1, 1}, {}, "c0", true},
        {"equal priority: disable beats enable", {3, 3}, {1, 2}, {}, "", false},
        {"a veto passes to the next", {1, 5}, {1, 1}, {1}, "c0", true},
        {"everyone vetoed: nobody", {1, 5, 5}, {1, 1, 1}, {0, 1, 2}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<StackClient>> clients;
        std::vector<const StackClient*> vetoed;
        // The clients are named by index and registered in that order, which is what decides
        // between equal priorities.
        for (size_t i = 0; i < c.priorities.size(); ++i)
            clients.push_back(client(c.priorities[i], ("c" + std::to_string(i)).c_str()));
        for (int index : c.vetoedByFirst)
            vetoed.push_back(clients[static_cast<size_t>(index)].get());
        if (!vetoed.empty()) {
            // The observer sits on a client that asks for nothing.
            auto watcher = client(0, "watcher");
            watcher->setStackObserver(std::make_unique<StackFeatureTestObserver>(&vetoed));
            // Added to the list so that it is unregistered with the others. Its index lies beyond
            // the requests, so it asks for nothing.
            clients.push_back(watcher);
        }
        // Enabled before, so that the idle pass shows by disabling it.
        Stack::Instance()->setEnabled(true);
        shown.clear();
        // All requests are made before the event loop runs, so one idle pass has to weigh them
        // together.
        for (size_t i = 0; i < c.requests.size(); ++i) {
            if (c.requests[i] == 1)
                show(clients[i], &model);
            else
                clients[i]->disableStack();
        }
        // A winner shows itself by its callback. Without one no callback can be waited for, so the
        // test waits for the stack to be switched off.
        ASSERT_TRUE(oriv::test::waitFor([&] { return c.enabled ? !shown.empty() : !Stack::Instance()->getEnabled(); }));
        EXPECT_EQ(shown.empty() ? std::string() : shown.back(), c.shown);
        EXPECT_EQ(Stack::Instance()->getEnabled(), c.enabled);
        // Otherwise the clients of this case would still be registered when the next one is
        // decided.
        for (const auto& made : clients)
            feature->unregisterStackClient(made);
        Stack::Instance()->setEnabled(false);
    }
}

TEST_F(StackFeatureTest, OwnerBindsTheHeaderAndReleaseClearsPanels)
{
    auto owner = client(1, "owner");
    show(owner, &model);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));
    Stack* stack = Stack::Instance();
    EXPECT_TRUE(stack->getEnabled());
    EXPECT_EQ(stack->getAssetType(), "Road");
    EXPECT_EQ(stack->getAssetID(), "road");
    EXPECT_EQ(stack->getAssetName().asString(), " ") << "a model without a name";
    EXPECT_FALSE(stack->getAssetNameEditable());
    // No new show is asked for: the header follows the title property of the owner's model.
    model.stackTitle()->setValue(kvon::Dom("Road 2"));
    EXPECT_EQ(stack->getAssetType(), "Road 2");

    // A show without data releases the stack: disabled, shared panels hidden.
    StackFeatureTestModel empty(false);
    // The model must outlive the request, which is served while the next line waits.
    show(owner, &empty);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !stack->getEnabled(); }));
    EXPECT_FALSE(stackPanel(StackFeature::Geometry)->getVisible());
    // An unregistered client changes nothing.
    feature->unregisterStackClient(owner);
    shown.clear();
    show(owner, &model);
    // Nothing is expected to happen, so there is no condition to wait for; one round of events
    // gives a wrong show its chance.
    QApplication::processEvents();
    EXPECT_FALSE(stack->getEnabled());
}

TEST_F(StackFeatureTest, OwnerShowsItsTemplatesAndClearsTheOtherSharedPanels)
{
    auto owner = client(1, "owner");
    auto collection = std::make_shared<kvon::PanelLayoutTemplatesCollection>(owner);
    // The three answers cover a panel that is kept, one that declines and another that is kept.
    // The other five shared panels have no template at all.
    const std::vector<std::pair<StackFeature::SharedPanelId, bool>> answers = {
        {StackFeature::Geometry, true}, {StackFeature::Type, false}, {StackFeature::Attributes, true}};
    std::vector<std::shared_ptr<StackFeatureTestTemplate>> templates;
    for (const auto& [id, answer] : answers) {
        templates.push_back(std::make_shared<StackFeatureTestTemplate>(id, answer));
        collection->addPanel(templates.back());
    }
    // Gives every shared panel a row beforehand, so the row counts after the show tell which
    // panels were cleared.
    for (auto panel : feature->getSharedPanels())
        owner->setRows(panel, {stackFeatureTestRow()});

    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(owner->getPanels(), collection.get());
    for (const auto& shownTemplate : templates)
        EXPECT_EQ(shownTemplate->shows, 1);
    // The stack's window and key notifications reach the shown collection.
    int escapes = 0;
    int closings = 0;
    collection->escapeKeyReleased.connect([&escapes] { ++escapes; });
    collection->windowClosing.connect([&closings] { ++closings; });
    Stack::Instance()->panelEscapeKeyReleased.emit(true);
    Stack::Instance()->panelWindowClosing.emit(true);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(closings, 1);
    // The lambdas refer to local counters that are destroyed before the collection is, so they are
    // disconnected here.
    collection->escapeKeyReleased.disconnect_all(false);
    collection->windowClosing.disconnect_all(false);
    for (auto panel : feature->getSharedPanels()) {
        // Type answered false, so it is cleared in the same way as a panel without a template.
        const bool kept = panel->tag() == StackFeature::GetPanelTag(StackFeature::Geometry) ||
                          panel->tag() == StackFeature::GetPanelTag(StackFeature::Attributes);
        EXPECT_EQ(panel->getRows().size(), kept ? 1u : 0u) << panel->tag();
    }

    // Another client's observer keeps the rows it refuses to see cleared.
    auto guard = client(0, "guard");
    guard->setStackObserver(std::make_unique<StackFeatureTestRowsGuard>());
    auto typePanel = feature->getSharedPanel(StackFeature::Type);
    guard->setRows(typePanel, {stackFeatureTestRow()});
    shown.clear();
    // Type declines again, so this show would clear its row; the guard's refusal is what keeps the
    // count at 1.
    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(feature->getSharedPanel(StackFeature::Type)->getRows().size(), 1u);
}

TEST_F(StackFeatureTest, ClientResetForgetsTheUsersPanelChoice)
{
    auto owner = client(1, "owner");
    auto collection = std::make_shared<kvon::PanelLayoutTemplatesCollection>(owner);
    auto geometry = std::make_shared<StackFeatureTestTemplate>(StackFeature::Geometry, true);
    collection->addPanel(geometry);
    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));

    // The user's choice is forgotten (the stored one too, where there is a
    // settings store).
    geometry->setEnabled(false);
    // The test resets the client alone, and the template shown through its collection becomes
    // enabled again.
    owner->reset();
    EXPECT_TRUE(geometry->isEnabled());
}

TEST_F(StackFeatureTest, MultiSelectTickDefersTheIdlePassToTheNextTick)
{
    int multiSelects = 0;
    // Stays empty, so the observer vetoes no one and just counts.
    std::vector<const StackClient*> none;
    auto watcher = client(0, "watcher");
    watcher->setStackObserver(std::make_unique<StackFeatureTestObserver>(&none, &multiSelects));
    // An empty factory where none was set does nothing.
    watcher->setMultiSelectModelFactory(nullptr);
    auto owner = client(1, "owner");
    // The show and the factory are set before the event loop runs, so both fall into the same
    // tick.
    show(owner, &model);
    owner->setMultiSelectModelFactory([] { return std::shared_ptr<kvon::IViewModelHelper>(); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return multiSelects > 0; }));
    // Exactly one notification, so the empty factory set above did not cause one of its own.
    EXPECT_EQ(multiSelects, 1);
    // The show asked for with the factory is not lost: the next tick shows it.
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));

    // A release made with a factory change hides the owner's panels.
    StackFeatureTestModel empty(false);
    show(owner, &empty);
    // Again two requests in one tick: the release must survive the change of the factory.
    owner->resetMultiSelectModelFactory();
    ASSERT_TRUE(oriv::test::waitFor([&] { return !Stack::Instance()->getEnabled(); }));
    EXPECT_FALSE(stackPanel(StackFeature::Geometry)->getVisible());
}

TEST_F(StackFeatureTest, ManageButtonDropDownAndCustomizeMode)
{
    Stack* stack = Stack::Instance();
    auto owner = client(1, "owner");
    show(owner, &model);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));

    // Checking the button opens the drop-down that holds the customise button.
    stack->setManageButtonChecked(true);
    QPushButton* customize = nullptr;
    // The drop-down's button is found by its object name among all widgets of the application,
    // because the test has no pointer to it.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("m_stackCustomizeButton"))
            customize = qobject_cast<QPushButton*>(widget);
    ASSERT_NE(customize, nullptr);
    ASSERT_TRUE(oriv::test::waitFor([&] { return customize->isVisible(); }));

    int entered = 0;
    std::vector<bool> exited;
    // Connected before the click, since the mode is already entered when click() returns.
    feature->configModeEntered.connect([&] { ++entered; });
    feature->configModeExited.connect([&](bool saved) { exited.push_back(saved); });
    customize->click();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(feature->inConfigMode());
    EXPECT_FALSE(stack->getManageButtonChecked()) << "hiding the drop-down unchecks the button";
    // The owner shows the configuration panels; the manage area follows.
    EXPECT_NE(owner->getViewModelHelper(), &model);
    // The mode flag changes at once, but the manage area appears with the configuration panels in
    // a later idle pass, hence the wait.
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->isBottomManageAreaVisible(); }));
    EXPECT_EQ(stack->getManageButtonToolTip(), "Exit attribute customization mode");

    // Pressing the manage button in the mode ends it and stays unchecked;
    // the owner gets its own model back.
    stack->setManageButtonChecked(true);
    EXPECT_FALSE(stack->getManageButtonChecked());
    EXPECT_FALSE(feature->inConfigMode());
    EXPECT_FALSE(stack->isBottomManageAreaVisible());
    // Leaving by the manage button reports false, so nothing was saved.
    EXPECT_EQ(exited, (std::vector<bool>{false}));
    EXPECT_EQ(owner->getViewModelHelper(), &model);
    // The owner has its model back at once; the header is filled from it by the next idle pass.
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->getAssetType() == "Road"; }));
}

TEST_F(StackFeatureTest, AnotherOwnerEndsTheCustomizeModeAndSaveKeepsTheChoice)
{
    Stack* stack = Stack::Instance();
    auto owner = client(1, "owner");
    auto collection = std::make_shared<kvon::PanelLayoutTemplatesCollection>(owner);
    auto geometry = std::make_shared<StackFeatureTestTemplate>(StackFeature::Geometry, true);
    collection->addPanel(geometry);
    // Nothing the user may hide: nothing to customise.
    kvon::PropertyLayoutDescriptor& row = geometry->add(stackFeatureTestRow());
    // The panel's one row is neither dynamic nor hidable, so the manage button is disabled after
    // the show.
    row.setDynamic(false).setHidable(false);
    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));
    EXPECT_FALSE(stack->getManageButtonEnabled());
    // The change alone is not enough: the button's state is checked after another show.
    row.setHidable(true);
    // Emptied first, or the wait below would end at once on the name left by the earlier show.
    shown.clear();
    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));
    EXPECT_TRUE(stack->getManageButtonEnabled());

    std::vector<bool> exited;
    feature->configModeExited.connect([&](bool saved) { exited.push_back(saved); });
    feature->enterConfigMode();
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->isBottomManageAreaVisible(); }));
    EXPECT_EQ(owner->getPanels() == collection.get(), false) << "the configuration panels are shown";
    // Saving ends the mode within the call, so the three checks below need no wait.
    stack->manageModeSaveClicked.emit(true);
    EXPECT_EQ(exited, (std::vector<bool>{true}));
    EXPECT_EQ(owner->getPanels(), collection.get());
    EXPECT_EQ(owner->getViewModelHelper(), &model);

    // A higher client takes the stack: the mode ends unsaved, and the old
    // owner never keeps the model that is gone.
    feature->enterConfigMode();
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->isBottomManageAreaVisible(); }));
    // Priority 5 against the owner's 1, so this client wins the next idle pass while the mode is
    // still on.
    auto other = client(5, "other");
    StackFeatureTestModel otherModel(true, "Bridge");
    show(other, &otherModel);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !feature->inConfigMode(); }));
    // The first entry is the earlier save, the second the unsaved end forced by the new owner.
    EXPECT_EQ(exited, (std::vector<bool>{true, false}));
    // The old owner gets its model back even though it no longer holds the stack.
    EXPECT_EQ(owner->getViewModelHelper(), &model);
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->getAssetType() == "Bridge"; }));
}

// Counts the resets the stack's reset question asks of its owner.
class StackFeatureTestResetClient : public StackClient {
public:
    StackFeatureTestResetClient() : StackClient(1) {}
    void reset() override
    {
        ++resets;
        // The real reset still runs, so the count changes nothing in the behaviour under test.
        StackClient::reset();
    }
    int resets = 0;
};

TEST_F(StackFeatureTest, DiscardAndResetQuestionsOfTheCustomizeMode)
{
    Stack* stack = Stack::Instance();
    auto owner = std::make_shared<StackFeatureTestResetClient>();
    // Registers an object made by the test, because the counting subclass cannot come from
    // registerStackClient(int).
    feature->registerStackClient(owner);
    auto collection = std::make_shared<kvon::PanelLayoutTemplatesCollection>(owner);
    auto geometry = std::make_shared<StackFeatureTestTemplate>(StackFeature::Geometry, true);
    collection->addPanel(geometry);
    geometry->add(stackFeatureTestRow()).setDynamic(false).setHidable(true);
    collection->showPanelsAsync(model, [this] { shown.push_back("owner"); });
    ASSERT_TRUE(oriv::test::waitFor([&] { return !shown.empty(); }));

    std::vector<bool> exited;
    feature->configModeExited.connect([&](bool saved) { exited.push_back(saved); });
    feature->enterConfigMode();
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->isBottomManageAreaVisible(); }));
    // The user switches the Geometry panel off in the mode.
    kvon::StackPanel* panel = stackPanel(StackFeature::Geometry);
    // Turns the button to its other state, whatever it was, so that there is a change to discard.
    panel->setEnableButtonChecked(!panel->isEnableButtonChecked());

    {
        // The answer must be in place before the signal is emitted, because the question has been
        // answered by the time emit() returns. Each answer has its own block and is gone before
        // the next is made.
        oriv::test::MessageBoxAnswer keep("m_pushButtonCancel");
        stack->manageModeCancelClicked.emit(true);
        ASSERT_TRUE(keep.answered());
        EXPECT_TRUE(keep.texts().contains(QStringLiteral("Are you sure you want to discard your changes?")))
            << keep.texts().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_TRUE(feature->inConfigMode()) << "Cancel keeps the mode";
    EXPECT_TRUE(stack->isBottomManageAreaVisible());
    // No exit was reported, so the first entry checked below comes from the second question.
    EXPECT_TRUE(exited.empty());
    {
        oriv::test::MessageBoxAnswer discard("m_pushButtonOK");
        stack->manageModeCancelClicked.emit(true);
        ASSERT_TRUE(discard.answered());
    }
    EXPECT_FALSE(feature->inConfigMode());
    // Discarding counts as leaving without saving, and the owner's own panels are back.
    EXPECT_EQ(exited, (std::vector<bool>{false}));
    EXPECT_EQ(owner->getPanels(), collection.get());

    // Reset: the question's OK button reads "Reset"; Cancel leaves the mode
    // and the owner alone, Reset ends the mode and resets the owner.
    feature->enterConfigMode();
    ASSERT_TRUE(oriv::test::waitFor([&] { return stack->isBottomManageAreaVisible(); }));
    {
        oriv::test::MessageBoxAnswer no("m_pushButtonCancel");
        stack->manageModeResetClicked.emit(true);
        ASSERT_TRUE(no.answered());
        EXPECT_TRUE(no.texts().contains(
            QStringLiteral("Reset the stack panel for the selected asset type to the Corvane default?")))
            << no.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(no.buttons().contains(QStringLiteral("Reset"))) << no.buttons().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_TRUE(feature->inConfigMode());
    // The cancelled question has not reached the owner.
    EXPECT_EQ(owner->resets, 0);
    {
        oriv::test::MessageBoxAnswer yes("m_pushButtonOK");
        stack->manageModeResetClicked.emit(true);
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_FALSE(feature->inConfigMode());
    // One reset for the one confirmed question.
    EXPECT_EQ(owner->resets, 1);
    // A reset is reported like a discard, with false, so this is the second false in the list.
    EXPECT_EQ(exited, (std::vector<bool>{false, false}));
}

TEST_F(StackFeatureTest, ResetLayoutDocksFloatingSharedPanels)
{
    Stack* stack = Stack::Instance();
    kvon::StackPanel* geometry = stackPanel(StackFeature::Geometry);
    // Floating, collapsed and a key other than its own: by the shipped order Geometry has "g", and
    // "b" belongs to Type. Each of the three must be undone by the dock-all button.
    geometry->setInStack(false);
    geometry->setCollapsed(true);
    geometry->setStackSortKey("b");
    // Makes sure the panel has really left the stack, or the check after the click would prove
    // nothing.
    ASSERT_FALSE(stack->find(geometry));

    stack->setManageButtonChecked(true);
    QPushButton* dockAll = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("m_stackDockAllButton"))
            dockAll = qobject_cast<QPushButton*>(widget);
    ASSERT_NE(dockAll, nullptr);
    // click() works on any enabled button, shown or not, so there is no wait for the drop-down
    // here.
    dockAll->click();
    EXPECT_TRUE(stack->find(geometry));
    EXPECT_FALSE(geometry->isCollapsed());
    // Compared with the panel's own default, so the test holds if the shipped order changes.
    EXPECT_EQ(geometry->getStackSortKey(), geometry->getStackSortKeyDefault());
}

} // namespace
