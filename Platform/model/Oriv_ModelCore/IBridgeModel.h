#pragma once

// A bridge, and the parts it is made of, as the model core holds them. A
// bridge stands on a host road.

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <memory>
#include <string>

namespace kvon::ModelCore {

class IBridgeModelComponent;

class IBridgeModel : public IFeature {
public:
    using IFeature::IFeature;
    ~IBridgeModel() override;

    FeatureType featureType() const override; // FeatureType_Bridge

    // The road the bridge carries; null when it has none.
    virtual std::shared_ptr<IRoadModel> hostRoadModel() const = 0;

    // The bridge's identifier as a structure of its road; empty when none.
    virtual std::wstring structureIdentifier() const;
    // Where the bridge lies along its road (its structure's stations); both
    // 0 for a bridge that keeps none.
    virtual double startStation() const;
    virtual double endStation() const;
    // The 3-D point of the bridge's alignment at a station, in model
    // coordinates (bridges here keep no local frame): its road's centreline
    // there; false without a road or where the road has no point.
    virtual bool alignmentPoint(double station, Vec3d& point) const;
    // The street style kept in the bridge's settings; empty when none.
    virtual std::wstring streetStyle() const;
    // Whether the bridge's piers and abutments are laid out automatically;
    // the default bridge keeps no such flag, so clearing it does nothing.
    virtual void setAutomatic(bool automatic);
    // Sets the bridge's structure identifier, and the street style of its
    // road-style part between two stations. Setters write the bridge and
    // drop its snapshot from the cache; the default bridge keeps neither.
    virtual void setStructureIdentifier(const std::wstring& identifier);
    virtual void setStreetStyle(const std::wstring& streetStyle, double start, double end);
    // Whether the bridge may hand its data to the extension service: its
    // parts are settled for `options` (what the caller hands on), and its
    // own geometry is sound. The default bridge is neither.
    virtual bool isReadyForExtension(int64_t options) const;
    virtual bool hasValidGeometry() const;
    // After the bridge was changed from outside its editors: its snapshot is
    // read anew. The default keeps nothing to refresh.
    virtual void postEditRefresh();
    // Marks, in the bridge's settings, the piers and/or the abutments as
    // edited by the user.
    virtual void markEdited(bool piers, bool abutments);
    // A pier or abutment of the bridge goes.
    virtual void componentRemoved(const std::shared_ptr<IBridgeModelComponent>& part);
};

// A part of a bridge (pier, deck, girder, ...).
class IBridgeModelComponent : public IFeature {
public:
    using IFeature::IFeature;
    ~IBridgeModelComponent() override;

    // The bridge the part belongs to; null when it is gone.
    virtual std::shared_ptr<IBridgeModel> bridgeModel() const = 0;
    // The part this one belongs to (a pier foundation's pier); null for none.
    virtual std::shared_ptr<IBridgeModelComponent> ownerComponent() const;
    // A part of this one (a pier's foundation) goes.
    virtual void componentRemoved(const std::shared_ptr<IBridgeModelComponent>& part);
};

} // namespace kvon::ModelCore
