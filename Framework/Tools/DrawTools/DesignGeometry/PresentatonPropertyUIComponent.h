#pragma once

// A component that shows presentation properties of design geometry on
// the canvas (an annotation, a label, or a mini toolbar for an element's
// state) and follows them: each bound property is a record the component
// hears from. The base keeps the records and the two notifications its
// observers (the tool's UI components manager) listen to; the reactions to
// a property's changes are the kinds' own and do nothing here. Kinds are
// constructed only through their own creators. Main thread.

#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class BoundPropertyData;
class ICanvas;
class LocalCS;
class PresentationProperty;
struct BoundPropertyUiOptions;

class PresentatonPropertyUIComponent {
public:
    using Notification = signals::signal<void(const PresentatonPropertyUIComponent*)>;

    virtual ~PresentatonPropertyUIComponent();

    virtual void initialize(const std::vector<std::pair<PresentationProperty*, BoundPropertyUiOptions>>&) {}
    virtual void initialize(PresentationProperty*, const BoundPropertyUiOptions&) {}
    virtual bool getVisibility() const { return true; }
    virtual Notification& getSignalVisibilityChanged() { return signalVisibilityChanged; }
    virtual Notification& getSignalPropDeleted() { return signalPropDeleted; }

    bool hasProperties() const { return !boundProperties.empty(); }

protected:
    PresentatonPropertyUIComponent();

    virtual std::shared_ptr<BoundPropertyData> createBoundPropertyData(int, PresentationProperty*,
                                                                       const BoundPropertyUiOptions&)
    {
        return nullptr;
    }
    virtual void doOnPropValueChanged(BoundPropertyData*) {}
    virtual void doOnPropDeleted(BoundPropertyData*) {}
    virtual void doOnPropLockChanged(BoundPropertyData*) {}
    virtual void doOnPropLocationChanged(const BoundPropertyData*) {}
    virtual void doOnPropVisibilityChanged(BoundPropertyData*) {}

    Notification signalVisibilityChanged;
    Notification signalPropDeleted;
    std::map<int, std::shared_ptr<BoundPropertyData>> boundProperties;
    std::map<int, std::shared_ptr<BoundPropertyData>> deletedProperties;
    Vec2d screenLocation;
    Vec3d worldLocation;
    const LocalCS* localCS = nullptr;
    ICanvas* graphicsContext = nullptr;
    signals::connections connections;
};

} // namespace kvon
