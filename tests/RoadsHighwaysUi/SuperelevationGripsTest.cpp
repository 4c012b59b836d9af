// The superelevation grips of a component road edited in place, with the
// roads plug-in loaded as the program loads it: made when the
// superelevation facet is first shown, one slice per critical section of
// the stored road, highlighted where the cross-section view stands; a
// geometry drag with the superelevation applied stays one undo step and
// keeps the superelevation stored.

#include "RoadEditFixture.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QEvent>

namespace {

using roadeditfixture::Context;
using roadeditfixture::Vec3d;

class SuperelevationGripsTest : public roadeditfixture::RoadEditFixture {
protected:
    void SetUp() override
    {
        RoadEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        makeComponentRoad();
        if (HasFatalFailure())
            return;
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), road);
        const auto roadModel = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            doc->sessionHandler(), definition);
        ASSERT_TRUE(roadModel && roadModel->supportsSuperelevation());
        ASSERT_TRUE(roadModel->superelevation()->apply());
        ASSERT_TRUE(roadModel->getFeatureUpdate()->commit());
        doc->UndoCheckpoint(QStringLiteral("Apply superelevation"), kvon::UndoType_Default);
        critical = roadModel->superelevation()->criticalStations();
        ASSERT_EQ(critical.size(), 8u) << "both transitions lie on the road";
    }
    void TearDown() override
    {
        if (Context* c = context())
            c->setFacet(Context::eFacetSuperelevation, false);
        RoadEditFixture::TearDown();
    }
    // The slices of the superelevation set in the gizmo's tree, as
    // (station, selected); empty when the set is not listed.
    std::vector<std::pair<double, bool>> slices(const kvon::Gizmo3D& gizmo) const
    {
        const kvon::Dom tree = kvon::Dom::FromJson(domText(gizmo));
        std::vector<std::pair<double, bool>> out;
        const kvon::Dom& children = tree["children"];
        for (size_t i = 0; children.isArray() && i < children.size(); ++i) {
            if (children[i]["type"].asString() != "SuperelevationGrips")
                continue;
            const kvon::Dom& list = children[i]["children"];
            for (size_t j = 0; list.isArray() && j < list.size(); ++j)
                if (list[j]["name"].asString() == "CriticalSection")
                    out.emplace_back(list[j]["station"].asDouble(), list[j]["selected"].asBool(false));
        }
        return out;
    }
    bool storedApplied() const
    {
        kvon::Dom stored;
        EXPECT_TRUE(kvon::DesignGeometryFeaturizerBase::ReadStoredGeometry(model->Db(), definition.featureID, stored));
        return stored["Superelevation"]["Applied"].asBool(false);
    }

    kvon::ClassFeatureID definition;
    std::vector<kvon::ModelCore::Superelevation::CriticalStation> critical;
};

TEST_F(SuperelevationGripsTest, TheFacetMakesTheSlicesOnceAndTheyFollowTheCrossSectionStation)
{
    setCdg(true);
    context()->setFacet(Context::eFacetSuperelevation, false);
    std::vector<bool> announced;
    signals::connections watch;
    watch += context()->RoadSuperelevationGizmoVisiblityChanged.connect([&](bool on) { announced.push_back(on); });
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = tool->FindEditGizmo();
    ASSERT_NE(gizmo, nullptr);
    EXPECT_TRUE(slices(*gizmo).empty()) << "no set while the facet is off";

    context()->setFacet(Context::eFacetSuperelevation, true);
    const auto shown = slices(*gizmo);
    ASSERT_EQ(shown.size(), critical.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown[i].first, critical[i].station) << i;
        EXPECT_FALSE(shown[i].second) << i;
    }
    ASSERT_FALSE(announced.empty());
    EXPECT_TRUE(announced.back());
    // The carpet: run-out, run-off, run-off, run-out of the one curve, all on the road.
    const std::string tree = domText(*gizmo);
    const auto count = [&tree](const std::string& what) {
        size_t n = 0;
        for (size_t at = tree.find(what); at != std::string::npos; at = tree.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"RunoutCarpet\""), 2u) << tree;
    EXPECT_EQ(count("\"RunoffCarpet\""), 2u);

    // The cross-section view at a slice's station (within 1e-3) highlights
    // that slice alone; hidden, or closed, none.
    const double at = critical[2].station;
    const struct {
        const char* name;
        bool visible;
        double station;
        int highlighted; // index, -1 none
    } cases[] = {
        {"at the slice", true, at + 5e-4, 2},
        {"beside it", true, at + 0.01, -1},
        {"not shown", false, at, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context()->fireCurrentRoadCrossSectionChanged(c.visible, c.station);
        const auto now = slices(*gizmo);
        ASSERT_EQ(now.size(), critical.size());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].second, int(i) == c.highlighted) << i;
    }
    context()->fireCurrentRoadCrossSectionChanged(true, at);
    context()->fireRoadCrossSectionVisiblityChanged(false);
    for (const auto& s : slices(*gizmo))
        EXPECT_FALSE(s.second);

    // Off: the set stays (no longer listed) and it is announced.
    context()->setFacet(Context::eFacetSuperelevation, false);
    EXPECT_TRUE(slices(*gizmo).empty());
    EXPECT_FALSE(announced.back());
    context()->setFacet(Context::eFacetSuperelevation, true);
    EXPECT_EQ(slices(*gizmo).size(), critical.size()) << "the same slices again";
    setCdg(false);
}

TEST_F(SuperelevationGripsTest, APIDragWithTheSuperelevationShownIsOneUndoStepAndKeepsItStored)
{
    context()->setFacet(Context::eFacetSuperelevation, true);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr);
    const Vec3d before = storedPI();
    const std::size_t stepsBefore = doc->checkpoints.size();
    ASSERT_TRUE(dragPI(*gizmo));

    ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit horizontal geometry"));
    EXPECT_GT(storedPI().x - before.x, 1.0);
    EXPECT_TRUE(storedApplied()) << "the edit rewrote the row with its superelevation";
}

} // namespace
