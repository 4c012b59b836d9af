#pragma once

// A tunnel, and the parts it is made of, as the model core holds them. A
// tunnel runs along a host road.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IStructureConstraintOwned.h>
#include <Oriv_ModelCore/IStructurePart.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace kvon::ModelCore {

class IStructureComponentPart;

class ITunnelModel : public IFeature, public IStructureConstraintOwned {
public:
    using IFeature::IFeature;
    ~ITunnelModel() override;

    FeatureType featureType() const override; // FeatureType_Tunnel

    // The road the tunnel carries; null when it has none.
    virtual std::shared_ptr<IRoadModel> hostRoadModel() const = 0;

    // The tunnel's name, by which its road records it; empty when none.
    virtual std::wstring name() const;
    // Renames it, pending until its update; false where it keeps no name.
    virtual bool setName(const std::wstring& name);
    // Where it lies along its road, and its length there.
    virtual double startStation() const;
    virtual double endStation() const;
    double length() const { return endStation() - startStation(); }
    // The station of its road's centreline point nearest a plan point,
    // within the tunnel; false where the road gives no line there.
    virtual bool stationAt(const Vec3d& point, double& station) const;
    // Its own local frame, anchored as a bridge's, at its start station.
    LocalCS localCS() const;
    // The first commit step, as a bridge's: its pending changes to its row.
    virtual bool update(bool regenerate);
    // A part of the tunnel (a segment) goes.
    virtual void componentRemoved(const std::shared_ptr<IFeature>& part);
    // Its segments, in station order; the default tunnel keeps none.
    virtual std::vector<std::shared_ptr<IStructureComponentPart>> segments() const;
    // The classes a change of the tunnel touches: its own and its parts'.
    void addAffectedClassIDs(std::set<short>& classes) const override;
};

// A part of a tunnel (segment, portal, ...).
class IStructureComponentPart : public IStructurePart {
public:
    using IStructurePart::IStructurePart;
    ~IStructureComponentPart() override;

    // The feature the part belongs to (its tunnel); null when it is gone.
    std::shared_ptr<IFeature> ownerFeature() const override = 0;
    // Where it lies along its owner (stations); both 0 when unknown.
    virtual double startStation() const;
    virtual double endStation() const;
    // Its parameter set (its dimension columns, by name). Setting one keeps
    // it pending until the part's update writes it back; false for a name
    // the part cannot keep.
    virtual std::map<std::wstring, double> parameters() const;
    virtual bool setParameter(const std::wstring& name, double value);
    // Its "Definition" with its pending values (an empty object for a part
    // that keeps none); a value set stays pending until the part's update.
    virtual Dom definition() const;
    virtual bool setDefinitionValue(const std::string& key, const Dom& value);
};

} // namespace kvon::ModelCore
