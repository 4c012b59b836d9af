// The girder-line card's controllers on the hand-worked bridge: the trail
// and results flag they hand the card, the project details shown from the
// bridge or the user's remembered defaults, and an edit kept pending in the
// bridge, remembered, and written to its row by the commit.

#include "../TextbookBridgeModel.h"
#include "../object_cards/GirderLineCardRecordingViews.h"

#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardController.h>
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardProjectController.h>
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardResultsController.h>
#include <BridgeStructure/object_cards/BridgeAnalysisGirderLineCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeNavigationDesignator.h>
#include <BridgeStructure/object_cards/BridgeObjectCardNavigationController.h>
#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardSummaryView.h>
#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardView.h>
#include <BridgeStructure/object_cards/IBridgeObjectCardNavigationView.h>

#include <Oriv_ModelCore/CacheManager.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace girderlinecardcontrollertest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

// Records what the controllers show, in the order they show it.
struct RecordingCard : IBridgeAnalysisGirderLineCardView,
                       IBridgeObjectCardNavigationView,
                       girder_line_card_test::ProjectView,
                       IBridgeAnalysisGirderLineCardSummaryView,
                       girder_line_card_test::ResultsView {
    std::vector<std::string> calls;
    bool available = true;
    int32_t state = -1;
    std::wstring objectLink = L"unset";
    BridgeObjectCardLinks siblings;

    void setAnalysisResutsAvailable(bool on) override { calls.push_back("available"), available = on; }
    void setAnalysisState(BridgeAnalysisStateStatusType s) override { calls.push_back("state"), state = s; }
    IBridgeObjectCardNavigationView* navigationView() const override { return const_cast<RecordingCard*>(this); }
    IBridgeAnalysisGirderLineCardSummaryView* summaryView() const override { return nullptr; }
    IBridgeAnalysisGirderLineCardResultsView* resultsView() const override { return nullptr; }
    IBridgeAnalysisGirderLineCardGirderView* girderView() const override { return nullptr; }
    IBridgeAnalysisGirderLineCardProjectView* projectView() const override { return nullptr; }
    void setObjectLink(const std::wstring& t) override { calls.push_back("objectLink"), objectLink = t; }
    void setParentLink(const std::wstring&) override { calls.push_back("parentLink"); }
    void setParentLinks(const BridgeObjectCardLinks&) override { calls.push_back("parentLinks"); }
    void setSiblingLinks(const BridgeObjectCardLinks& l) override { calls.push_back("siblingLinks"), siblings = l; }
    std::vector<bool> plots;
    double factor = -1.0;
    bool harp = false;
    void setAnalysisId(const std::wstring& t) override { shown["id"] = t; }
    void setJobName(const std::wstring& t) override { shown["job"] = t; }
    void setJobNumber(const std::wstring& t) override { shown["number"] = t; }
    void setJobStatusMessage(const std::wstring& t) override { shown["status"] = t; }
    void setReverseBendingPlot(bool on) override { plots.push_back(on); }
    void setPermissibleFactor(double f) override { factor = f; }
    void setHarpTendons(bool on) override { harp = on; }
    void setCurrentDesignStandard(mc::BridgeModel::BridgeDesignStandardType) override {}
};

std::shared_ptr<BridgeNavigationDesignator> designator()
{
    return std::make_shared<BridgeNavigationDesignator>(L"", L"Bridge");
}

TEST(GirderLineCardController, ABridgeWithoutResultsIsSaidToHaveNoneAndListedByItsNumber)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    BridgeAnalysisGirderLineCardController controller(m.ctx, m.bridge->id(), ClassFeatureID(), designator());
    RecordingCard card;
    controller.initialize(&card, true);
    const std::wstring label = L"Bridge " + std::to_wstring(m.bridge->id().featureID);
    EXPECT_EQ(card.calls, (std::vector<std::string>{"available", "objectLink", "parentLink", "parentLinks",
                                                    "siblingLinks"}))
        << "no state without results";
    EXPECT_FALSE(card.available);
    EXPECT_EQ(card.objectLink, label) << "an unnamed bridge by the sibling label and its number";
    ASSERT_EQ(card.siblings.size(), 1u);
    EXPECT_EQ(card.siblings[0].first, m.bridge->id());
    EXPECT_EQ(card.siblings[0].second, label);
    controller.resultsController()->initialize(&card);
    const auto girders = static_cast<uint32_t>(m.bridge->girders().size());
    ASSERT_GT(girders, 0u);
    EXPECT_EQ(card.counts, (std::vector<uint32_t>{0, 0, girders}))
        << "analysed, failed, and every girder not valid until a run holds";
}

TEST(GirderLineCardController, ASteelPlateBridgeIsNotInTheTrail)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.makeSteelPlate());
    BridgeAnalysisGirderLineCardController controller(m.ctx, m.bridge->id(), ClassFeatureID(), designator());
    RecordingCard card;
    controller.initialize(&card, false);
    EXPECT_TRUE(card.siblings.empty());
    EXPECT_EQ(card.objectLink, L"");
}

// A bridge whose row refuses every write of its texts.
struct RefusingBridge : mc::IBridgeModel {
    using mc::IBridgeModel::IBridgeModel;
    std::shared_ptr<mc::IRoadModel> hostRoadModel() const override { return nullptr; }
    void addAffectedClassIDs(std::set<short>&) const override {}
    bool update(bool) override { return false; }
};

TEST(GirderLineCardController, ACommitTheBridgesRowRefusesIsNoSuccess)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID id = m.bridge->id();
    auto* cache = mc::CacheManager::Instance();
    cache->cacheStoredFeature(m.ctx, std::make_shared<RefusingBridge>(id, m.bridge->classType(), m.bridge->guid(),
                                                                      m.bridge->extent(), m.ctx));
    BridgeAnalysisGirderLineCardController controller(m.ctx, id, ClassFeatureID(), designator());
    EXPECT_FALSE(controller.commit());
    EXPECT_FALSE(controller.summaryController()->commit()) << "the card would take an undo step for nothing";
    cache->removeFeatureFromCache(m.ctx, id);
    EXPECT_TRUE(BridgeAnalysisGirderLineCardController(m.ctx, id, ClassFeatureID(), designator()).commit())
        << "the bridge read from its row takes the write";
}

TEST(GirderLineCardProjectController, EmptyDetailsShowTheRememberedOnesAndAnEditIsKeptRememberedAndCommitted)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    mc::BridgeAnalysisUserDefaults defaults;
    defaults.companyName = L"Remembered Works";
    defaults.userName = L"A. User";
    defaults.companyLogo = L"/logos/remembered.png";
    ASSERT_TRUE(service->setAnalysisUserDefaults(defaults));
    mc::BridgeModelSettings settings = m.bridge->settings();
    settings.analysis.userName = L"Own User";
    ASSERT_TRUE(m.bridge->setSettings(settings) && m.bridge->update(false) && m.bridge->updateSettings());

    BridgeAnalysisGirderLineCardController controller(m.ctx, m.bridge->id(), ClassFeatureID(), designator());
    auto* project = controller.projectController();
    ASSERT_TRUE(project);
    RecordingCard card;
    project->initialize(&card);
    EXPECT_EQ(card.shown["company"], L"Remembered Works") << "the bridge keeps none: the user's default";
    EXPECT_EQ(card.shown["user"], L"Own User") << "the bridge's own wins";
    EXPECT_EQ(card.shown["logo"], L"/logos/remembered.png");
    EXPECT_EQ(card.shown["project"], L"");

    // Each edit: pending in the bridge, remembered, shown.
    const struct {
        void (BridgeAnalysisGirderLineCardProjectController::*update)(const std::wstring&);
        const char* view;
        std::wstring mc::BridgeAnalysisSettings::*stored;
        std::wstring mc::BridgeAnalysisUserDefaults::*remembered;
    } edits[] = {
        {&BridgeAnalysisGirderLineCardProjectController::updateProjectName, "project",
         &mc::BridgeAnalysisSettings::projectName, &mc::BridgeAnalysisUserDefaults::projectName},
        {&BridgeAnalysisGirderLineCardProjectController::updateCompanyName, "company",
         &mc::BridgeAnalysisSettings::companyName, &mc::BridgeAnalysisUserDefaults::companyName},
        {&BridgeAnalysisGirderLineCardProjectController::updateCompanyAddress, "address",
         &mc::BridgeAnalysisSettings::companyAddress, &mc::BridgeAnalysisUserDefaults::companyAddress},
        {&BridgeAnalysisGirderLineCardProjectController::updateCompanyLogo, "logo",
         &mc::BridgeAnalysisSettings::companyLogo, &mc::BridgeAnalysisUserDefaults::companyLogo},
        {&BridgeAnalysisGirderLineCardProjectController::updateUserName, "user", &mc::BridgeAnalysisSettings::userName,
         &mc::BridgeAnalysisUserDefaults::userName},
        {&BridgeAnalysisGirderLineCardProjectController::updateUserInitials, "initials",
         &mc::BridgeAnalysisSettings::userInitials, &mc::BridgeAnalysisUserDefaults::userInitials},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.view);
        const std::wstring text = L"Typed " + std::wstring(e.view, e.view + strlen(e.view));
        (project->*e.update)(text);
        EXPECT_EQ(card.shown[e.view], text);
        EXPECT_EQ(controller.bridgeModel()->settings().analysis.*e.stored, text);
        EXPECT_EQ(service->analysisUserDefaults().*e.remembered, text);
    }
    ASSERT_TRUE(project->commit());
    const mc::BridgeAnalysisSettings stored = m.current()->settings().analysis;
    EXPECT_EQ(stored.companyName, L"Typed company");
    EXPECT_EQ(stored.userInitials, L"Typed initials");

    // Clearing the logo empties the bridge's, the remembered one and the view's.
    project->clearCompanyLogo();
    EXPECT_EQ(card.shown["logo"], L"");
    EXPECT_EQ(service->analysisUserDefaults().companyLogo, L"");
    ASSERT_TRUE(project->commit());
    EXPECT_EQ(m.current()->settings().analysis.companyLogo, L"");
}

// A new analysis (no job name or number) starts from the user's remembered
// job and plot; an analysis with a job keeps its own plot. A job text is
// kept pending and remembered, the tendons are not remembered, and a
// refused factor changes nothing.
TEST(GirderLineCardSummaryController, ANewAnalysisStartsFromTheRememberedJobAndARefusedFactorChangesNothing)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    mc::BridgeAnalysisUserDefaults defaults;
    defaults.jobName = L"Remembered job";
    defaults.jobNumber = L"R-1";
    defaults.reverseBendingPlot = true;
    ASSERT_TRUE(service->setAnalysisUserDefaults(defaults));

    BridgeAnalysisGirderLineCardController controller(m.ctx, m.bridge->id(), ClassFeatureID(), designator());
    auto* summary = controller.summaryController();
    ASSERT_TRUE(summary);
    RecordingCard card;
    summary->initialize(&card);
    EXPECT_EQ(card.shown["job"], L"Remembered job");
    EXPECT_EQ(card.shown["number"], L"R-1");
    EXPECT_EQ(card.plots, (std::vector<bool>{false, true})) << "the bridge's plot, then the remembered one";
    EXPECT_NEAR(card.factor, 0.95, 1e-12);

    summary->updateJobName(L"Viaduct");
    EXPECT_EQ(card.shown["job"], L"Viaduct");
    EXPECT_EQ(controller.bridgeModel()->settings().analysis.jobName, L"Viaduct");
    EXPECT_EQ(service->analysisUserDefaults().jobName, L"Viaduct");
    const bool harp = controller.bridgeModel()->settings().analysis.harpTendons;
    summary->updateHarpTendons(!harp);
    EXPECT_EQ(controller.bridgeModel()->settings().analysis.harpTendons, !harp);
    EXPECT_TRUE(service->analysisUserDefaults() == [&] {
        mc::BridgeAnalysisUserDefaults d = defaults;
        d.jobName = L"Viaduct";
        return d;
    }()) << "the tendons are the bridge's only";

    EXPECT_FALSE(summary->updatePermissibleFactor(1.5));
    EXPECT_NEAR(card.factor, 0.95, 1e-12);
    EXPECT_NEAR(controller.bridgeModel()->settings().analysis.permissibleFactor, 0.95, 1e-12);
    EXPECT_TRUE(summary->updatePermissibleFactor(0.9));
    EXPECT_NEAR(card.factor, 0.9, 1e-12);
    ASSERT_TRUE(summary->commit());
    const mc::BridgeAnalysisSettings stored = m.current()->settings().analysis;
    EXPECT_EQ(stored.jobName, L"Viaduct");
    EXPECT_NEAR(stored.permissibleFactor, 0.9, 1e-12);

    // The bridge now has a job: its own plot stands.
    RecordingCard again;
    BridgeAnalysisGirderLineCardController(m.ctx, m.bridge->id(), ClassFeatureID(), designator())
        .summaryController()
        ->initialize(&again);
    EXPECT_EQ(again.plots, std::vector<bool>{false});
    EXPECT_EQ(again.shown["number"], L"R-1") << "still empty in the bridge: the remembered number";
}

} // namespace girderlinecardcontrollertest
