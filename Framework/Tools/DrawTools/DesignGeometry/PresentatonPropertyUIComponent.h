#pragma once

// A component that shows presentation properties of design geometry in the
// view (an annotation, a label, or a mini toolbar for an element's state)
// and follows them: each bound property is a record the component hears
// from. The base keeps the records, places the component by the first
// property's location and joins the shown values into one text; the kinds
// react to a property's changes in their hooks. A deleted property's
// record stays alive until the component dies, so no record dies inside
// its own notification. Main thread.

#include "BoundPropertyUiOptions.h"

#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class BoundPropertyData;
class ICanvas;
class KvonView;
class LocalCSTransforms;
class NavToolBase;
class PresentationProperty;

class PresentatonPropertyUIComponent {
public:
    using Notification = signals::signal<void(const PresentatonPropertyUIComponent*)>;
    using PropertyList = std::vector<std::pair<PresentationProperty*, BoundPropertyUiOptions>>;

    virtual ~PresentatonPropertyUIComponent();

    // Binds the non-null properties, numbered from 0 in list order.
    virtual void initialize(const PropertyList& properties);
    virtual void initialize(PresentationProperty* property, const BoundPropertyUiOptions& options);
    // True when any bound property is shown.
    virtual bool getVisibility() const;
    virtual Notification& getSignalVisibilityChanged() { return visibilityChangedSignal; }
    virtual Notification& getSignalPropDeleted() { return propDeletedSignal; }

    bool hasProperties() const { return !boundProperties.empty(); }
    bool isBoundValueVisible(int index) const;
    bool getBoundLocalCSLocation(int index, Vec2d& point) const;
    bool getBoundLocalCSLocationPath(int index, std::vector<Vec2d>& path) const;
    // The screen pixel of the first property's location on the terrain, or
    // the point the component was made at.
    Vec2d getScreenLocation() const;
    Vec3d getWorldLocation() const;
    bool getWorldLocationPath(std::vector<Vec3d>& path) const;
    // "<name>: <value> " for each shown property, in the current units.
    QString getAppendedText() const;

protected:
    PresentatonPropertyUIComponent(NavToolBase* tool, int x, int y, bool alignTopLeft, bool readOnly);

    virtual std::shared_ptr<BoundPropertyData> createBoundPropertyData(int index, PresentationProperty* property,
                                                                       const BoundPropertyUiOptions& options);
    virtual void doOnPropValueChanged(BoundPropertyData*) {}
    virtual void doOnPropDeleted(BoundPropertyData*) {}
    virtual void doOnPropLockChanged(BoundPropertyData*) {}
    virtual void doOnPropLocationChanged(const BoundPropertyData*) {}
    virtual void doOnPropVisibilityChanged(BoundPropertyData*) {}

    // A local point of the edit, in the world and on the terrain.
    Vec3d localToWorld(const Vec2d& local) const;

    Notification visibilityChangedSignal;
    Notification propDeletedSignal;
    std::map<int, std::shared_ptr<BoundPropertyData>> boundProperties;
    std::map<int, std::shared_ptr<BoundPropertyData>> deletedProperties;
    bool alignTopLeft;
    bool readOnly;
    Vec2d screenPosition;
    Vec3d worldLocation;
    const LocalCSTransforms* localEditCS = nullptr;
    ICanvas* canvas = nullptr;
    KvonView* view = nullptr;
    signals::connections connections;

private:
    void onPropValueChanged(BoundPropertyData* record);
    void onPropDeleted(BoundPropertyData* record);
    void onPropLockChanged(BoundPropertyData* record);
    void onPropLocationChanged(const BoundPropertyData* record);
    void onPropVisibilityChanged(BoundPropertyData* record);
};

} // namespace kvon
