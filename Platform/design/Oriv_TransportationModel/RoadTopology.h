#pragma once

// The road topology engine: where roads (class type 205) or railways (206)
// cross at grade, in any pairing, a junction of the intersection model
// (IntersectionModel) with an arm along each leaving the crossing, both cut
// back to its mouths (a level crossing is such a junction). Given
// the roads that changed, it rebuilds only the junctions those roads take
// part in: a junction whose crossing still exists is stored again in its row
// (keeping its id and curb radius), one whose crossing went is deleted with
// its regions, and a new crossing makes a new junction. Roads whose heights
// at the crossing differ by more than Clearance pass over each other: no
// junction. A roundabout (a junction the user converted) is laid out again
// on its new arms, or becomes an intersection where its roundel no longer
// fits. Main thread (it writes the model store, inside the caller's undo
// step).

#include <Oriv_Data/ITopologyUpdater.h>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class RoadTopology final : public ITopologyUpdater {
public:
    // Our defaults, not a design standard's: height apart above which two
    // roads are grade-separated, the arm along each road, the curb radius of
    // a new junction and the shortest stretch beyond the crossing that
    // makes an arm.
    static constexpr double Clearance = 4.5;
    static constexpr double ArmLength = 30.0;
    static constexpr double CurbRadius = 8.0;
    static constexpr double MinimumArm = 15.0;

    // The extent is not needed: the changed roads' own extents, and every
    // junction naming them, decide what is rebuilt.
    RoadTopology(Database* db, const BBox2d& extent);
    ~RoadTopology() override;

    // A road or railway row, or a design road's constrained definition (its
    // rows are looked up now, while they still exist).
    void addFeature(const ClassFeatureID& id) override;
    // The roads given, the roads they cross and every junction (and region)
    // made, stored again or deleted. A crossing whose junction cannot be
    // built (IntersectionModel refuses its arms) keeps no junction: its
    // roads stay whole, and the refusal presenter hears where and why.
    std::set<ClassFeatureID> update() override;

    // A crossing an update left without a junction: where (model
    // coordinates), its two roads, and why in English (the junction checks'
    // words where they apply: translation context "Intersection").
    struct Refusal {
        Vec3d point;
        ClassFeatureID first, second;
        std::string reason;
    };
    // Told of every update's refusals, when there are any (the application
    // shows them to the user); an empty function: nobody.
    using RefusalPresenter = std::function<void(const std::vector<Refusal>&)>;
    static void SetRefusalPresenter(RefusalPresenter presenter);

    // Makes ITopologyUpdater::Create hand out this engine.
    static void Register();
    static void Unregister();

private:
    struct Impl;
    Database* m_db;
    std::set<ClassFeatureID> m_roads;
    std::vector<Refusal> m_refused;
};

} // namespace kvon
