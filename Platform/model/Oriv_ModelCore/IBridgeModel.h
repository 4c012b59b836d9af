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
    // The street style kept in the bridge's settings; empty when none.
    virtual std::wstring streetStyle() const;
    // Whether the bridge's piers and abutments are laid out automatically;
    // the default bridge keeps no such flag, so clearing it does nothing.
    virtual void setAutomatic(bool automatic);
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
