/*
 * Exercises named properties that carry JSON-like requests between a sender and an answerer,
 * together with the static functions that build those requests and read them back. A builder packs
 * an identity and options into a Dom; the matching reader unpacks it into output parameters and
 * returns whether the request was usable. Some readers reset their outputs on failure and others
 * leave them untouched, and the tests fix which does which. A property must be installed under its
 * name before it can be found, set or bound to a handler. The last test covers the screenshot
 * dialog's remembered settings, which are reached through static functions and so are not tied to
 * one dialog object.
 */
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Widgets/ScreenShotDialog.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

using kvon::BridgeFrameworkReactors;
using kvon::ClassFeatureID;
using kvon::Dom;

TEST(BridgeFrameworkReactors, InstallingAReactorTwiceKeepsTheFirstAndItsValue)
{
    BridgeFrameworkReactors reactors;
    EXPECT_EQ(reactors.getProperty(BridgeFrameworkReactors::BR_COMMAND_REQUEST), nullptr) << "nobody answers yet";
    // The second argument is the starting value. It counts only when the name is new: the later
    // install passes "idle" again, yet gets the same property back with "F5" still in it.
    const auto first = reactors.installNewReactor(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("idle"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(reactors.setPropertyValue(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("F5")));
    const auto again = reactors.installNewReactor(BridgeFrameworkReactors::BR_COMMAND_REQUEST, Dom("idle"));
    EXPECT_EQ(again, first);
    // Reading by the literal text shows that the constant stands for exactly this name, which code
    // using the plain string relies on.
    EXPECT_EQ(reactors.getPropertyValue("CommandReq").asString(), "F5");
}

namespace {

// Returns the member names in the order the request yields them, so comparing the vectors checks
// the order as well as the set of keys.
std::vector<std::string> reactorsKeys(const Dom& request)
{
    std::vector<std::string> keys;
    for (const auto& member : request.objects())
        keys.push_back(member.first);
    return keys;
}

} // namespace

TEST(BridgeFrameworkReactors, BuildersWriteTheirKeysInOrderWithIntegerIdentities)
{
    using R = BridgeFrameworkReactors;
    using Keys = std::vector<std::string>;
    // The asset number is larger than 32 bits can hold (4294967295 at most), so an identity
    // narrowed on its way into the request would fail the comparison below.
    const ClassFeatureID road(205, 5000000000LL);
    // A toggle that hides carries nothing but "visible": the 9 and "part" passed along with false
    // are dropped. The position of "visible" also varies, last in the clearance request and first
    // in the toggles.
    const struct {
        Dom request;
        Keys keys;
    } cases[] = {
        {R::createAssetMousePointRequest(road, kvon::ModelCore::FeatureType(2), 10, 20),
         {"class", "asset", "x", "y", "type"}},
        {R::createAssetRequest(road, kvon::ClassType_Pier), {"class", "asset", "type"}},
        {R::createClearanceEnvelopeRequest(true, road), {"class", "asset", "visible"}},
        {R::createContentBrowserToggleRequest(true, 9, "part"), {"visible", "type", "partid"}},
        {R::createContentBrowserToggleRequest(false, 9, "part"), {"visible"}},
        {R::createDimensionAvailableActionRequest("span", road, Dom(1.5)), {"class", "asset", "name", "value"}},
        {R::createExportTambToggleRequest(true, road, R::ReactorTypeAction(3)), {"visible", "class", "asset", "type"}},
        {R::createExportTambToggleRequest(false, road, R::ReactorTypeAction(3)), {"visible"}},
        {R::createFeatureActionRequest(road), {"class", "asset"}},
        {R::createTemplateBrowserToggleRequest(true, "t1"), {"visible", "templateId"}},
        {R::createTemplateBrowserToggleRequest(false, "t1"), {"visible"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reactorsKeys(c.request), c.keys);
        // Requests without an asset have no identity to check.
        if (c.request.has("asset")) {
            EXPECT_TRUE(c.request["class"].isInt());
            EXPECT_EQ(c.request["asset"].asInt(), 5000000000LL);
        }
    }
    EXPECT_TRUE(R::createShowModelPropertiesRequest().isNull());
    // The fallback is true, so only a false that is really stored can pass; a missing key would
    // give true.
    EXPECT_FALSE(R::createContentBrowserToggleRequest(false, 9, "part")["visible"].asBool(true));
}

TEST(BridgeFrameworkReactors, ReadersGiveBackWhatTheBuildersWrote)
{
    using R = BridgeFrameworkReactors;
    const ClassFeatureID pier(227, 42);
    ClassFeatureID id;
    kvon::ModelCore::FeatureType featureType{};
    int x = 0, y = 0;
    ASSERT_TRUE(R::getContentAssetMousePointRequest(R::createAssetMousePointRequest(pier, kvon::ModelCore::FeatureType(3), 7, 8),
                                                    id, featureType, x, y));
    EXPECT_EQ(id, pier);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ((std::vector<int>{featureType, x, y}), (std::vector<int>{3, 7, 8}));
    // Nothing there: defaults, unusable.
    EXPECT_FALSE(R::getContentAssetMousePointRequest(Dom::Object(), id, featureType, x, y));
    EXPECT_EQ(id, ClassFeatureID());
    EXPECT_EQ((std::vector<int>{featureType, x, y}), (std::vector<int>{0, -1, -1}));

    // Starts at a value that is not the expected one, so the check proves that the reader wrote
    // it.
    kvon::ClassType classType = -7;
    ASSERT_TRUE(R::getContentAssetRequest(R::createAssetRequest(pier, kvon::ClassType_Deck), id, classType));
    EXPECT_EQ(classType, kvon::ClassType_Deck);

    R::ReactorTypeAction action{};
    bool visible = false;
    ASSERT_TRUE(R::getContentExportTambToggleRequest(R::createExportTambToggleRequest(true, pier, R::ReactorTypeAction(4)),
                                                     id, visible, action));
    EXPECT_TRUE(visible);
    EXPECT_EQ(id, pier);
    EXPECT_EQ(action, 4);
}

TEST(BridgeFrameworkReactors, TheClearanceEnvelopeReaderTakesVisibleAsAnInteger)
{
    using R = BridgeFrameworkReactors;
    // Any number other than zero counts as shown, so 2 and -1.0 both give true. The null entry
    // stands for a request without the key, which is unusable and reads as hidden.
    const struct {
        Dom visible;
        bool present;
        bool shown;
    } cases[] = {{Dom(true), true, true},  {Dom(false), true, false}, {Dom(2), true, true},
                 {Dom(0), true, false},    {Dom(-1.0), true, true},   {Dom(), false, false}};
    for (const auto& c : cases) {
        Dom request = R::createFeatureActionRequest(ClassFeatureID(230, 1));
        if (!c.visible.isNull())
            request["visible"] = c.visible;
        ClassFeatureID id;
        // Starts as the opposite of the expected result, so a reader that left it alone would
        // fail. For the missing key it goes from true to false although the call returns false.
        bool visible = !c.shown;
        EXPECT_EQ(R::getContentClearanceEnvelopeRequest(request, id, visible), c.present) << c.visible.type();
        EXPECT_EQ(visible, c.shown) << c.visible.type();
        // The identity is read in every case, even when "visible" is missing.
        EXPECT_EQ(id, ClassFeatureID(230, 1));
    }
    // Without "visible" the export toggle is unusable too.
    ClassFeatureID id;
    bool visible = true;
    R::ReactorTypeAction action{};
    EXPECT_FALSE(R::getContentExportTambToggleRequest(R::createFeatureActionRequest(ClassFeatureID(230, 1)), id,
                                                      visible, action));
}

TEST(BridgeFrameworkReactors, HiddenOrIncompleteBrowserTogglesLeaveTheOutputsAlone)
{
    using R = BridgeFrameworkReactors;
    // Marker values that no request here contains; they must survive both a hiding toggle and an
    // empty request.
    int64_t type = 77;
    std::string part = "kept";
    EXPECT_FALSE(R::getContentBrowserToggleRequest(R::createContentBrowserToggleRequest(false, 9, "p"), type, part));
    EXPECT_FALSE(R::getContentBrowserToggleRequest(Dom::Object(), type, part));
    EXPECT_EQ(type, 77);
    EXPECT_EQ(part, "kept");
    // 1 << 40 needs more than 32 bits, so the type has to pass through builder and reader as a
    // 64-bit integer.
    ASSERT_TRUE(R::getContentBrowserToggleRequest(R::createContentBrowserToggleRequest(true, 1LL << 40, "p"), type, part));
    EXPECT_EQ(type, 1LL << 40);
    EXPECT_EQ(part, "p");

    std::string templateId = "kept";
    EXPECT_FALSE(R::getTemplateBrowserToggleRequest(R::createTemplateBrowserToggleRequest(false, "t"), templateId));
    EXPECT_FALSE(R::getTemplateBrowserToggleRequest(Dom(), templateId));
    EXPECT_EQ(templateId, "kept");
    ASSERT_TRUE(R::getTemplateBrowserToggleRequest(R::createTemplateBrowserToggleRequest(true, "t"), templateId));
    EXPECT_EQ(templateId, "t");
}

TEST(BridgeFrameworkReactors, TheNamedFeatureActionNeedsANameAndAValue)
{
    using R = BridgeFrameworkReactors;
    const ClassFeatureID deck(237, 3);
    std::string name;
    ClassFeatureID id;
    Dom value;
    ASSERT_TRUE(R::getContentFeatureActionRequest(R::createDimensionAvailableActionRequest("width", deck, Dom(12.5)),
                                                  name, id, value));
    EXPECT_EQ(name, "width");
    EXPECT_EQ(value, Dom(12.5));
    // The builder accepts an empty name or a null value without complaint; it is the reader that
    // turns such a request down.
    EXPECT_FALSE(R::getContentFeatureActionRequest(R::createDimensionAvailableActionRequest("", deck, Dom(1)), name,
                                                   id, value));
    EXPECT_FALSE(R::getContentFeatureActionRequest(R::createDimensionAvailableActionRequest("width", deck, Dom()),
                                                   name, id, value));
    // This overload asks for the identity alone, so a request without name and value is enough; a
    // null request is not.
    EXPECT_TRUE(R::getContentFeatureActionRequest(R::createFeatureActionRequest(deck), id));
    EXPECT_FALSE(R::getContentFeatureActionRequest(Dom(), id));
}

// A sender sets the request; the answerer's handler runs at once and the
// sender reads the answer right afterwards.
TEST(BridgeFrameworkReactors, ARequestRunsTheAnswerersHandlerAtOnce)
{
    BridgeFrameworkReactors reactors;
    EXPECT_EQ(BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_REQUEST, std::string("BCompTrReq"));
    EXPECT_EQ(BridgeFrameworkReactors::BR_EXPORTSTAVRO_MESSAGE, std::string("ERMesssage"));
    const auto request = reactors.installNewReactor(BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_REQUEST, Dom());
    // The answer starts as false, so the true read at the end can only have come from the handler.
    const auto answer = reactors.installNewReactor(BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_AVAILABLE, Dom(false));
    // The handler holds answer by reference, so it may run only while this test's locals are
    // alive.
    request->bindChanged(&reactors, [&](const kvon::Platform::Properties::Property*, const Dom& value) {
        ClassFeatureID id;
        answer->setValue(Dom(BridgeFrameworkReactors::getContentFeatureActionRequest(value, id)));
    });
    // The handler runs inside this call, before it returns. The answer can therefore be read on
    // the next line without running an event loop.
    request->setValue(BridgeFrameworkReactors::createFeatureActionRequest(ClassFeatureID(230, 9)));
    EXPECT_TRUE(reactors.getPropertyValue(BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_AVAILABLE).asBool());
}

TEST(ScreenShotDialog, ResetDefaultValuesForgetsTheLastChoices)
{
    // Every value differs from its default, so each check below would notice a setting that was
    // not reset.
    kvon::ScreenShotDialog::Remember(1920, 1080, false, false, "/shots");
    kvon::ScreenShotDialog::ResetDefaultValues();
    EXPECT_EQ(kvon::ScreenShotDialog::Width(), 800u);
    EXPECT_EQ(kvon::ScreenShotDialog::Height(), 600u);
    EXPECT_TRUE(kvon::ScreenShotDialog::SetResolution());
    EXPECT_TRUE(kvon::ScreenShotDialog::KeepAspect());
    EXPECT_TRUE(kvon::ScreenShotDialog::RecentShotDir().isEmpty());
}
