#pragma once

// The mini toolbars of one road property provider in the view, as the
// mini-toolbar handler of that provider's property manager: a bar per place
// (the published values that share an index, a PVI's station and elevation
// together), each at its place and following its values. Only what the
// manager publishes (its configuration may switch a kind of value off) gets
// a bar. Shown or hidden as a whole with the view direction; cleared with
// its facet and made again when the manager resynchronises. A value the
// user sets reaches `onEdited` on the next pass of the event loop (never
// inside the field's own key handler, as the edit may remake the gizmo and
// its bars), and only while the bars live and the edits are connected.
// Main thread.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <QObject>
#include <QRect>

#include <signals.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class ElementStatePropertyMtb;
class NavToolBase;

namespace DesignGeometry {
class RoadPropertyProviderBase;
}

class RoadPropertyMtbs : public DesignGeometry::FeaturePropertyUiHandlerBase {
public:
    using Edited = std::function<void(DesignGeometry::RoadPropertyProviderBase&, const std::string&, double)>;

    RoadPropertyMtbs(NavToolBase* tool, std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> provider,
                     Edited onEdited);
    ~RoadPropertyMtbs() override;

    // The manager published one of the provider's values: its place's bar
    // is made (again).
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    // Values the manager no longer publishes lose their place in the bars.
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void removeUi(const std::vector<std::string>& names) override;
    void clearAll() override;
    void showAll() override;
    void hideAll() override;

    // Each bar placed again at its place's pixel: the camera moved.
    void followView();
    // The pixels of the grips drawn with the bars: a bar over a grip would
    // take the click meant for it, so each bar is placed clear of them
    // (from the next placement on).
    using KeepClear = std::function<std::vector<QRect>()>;
    void setKeepClear(KeepClear keepClear) { m_keepClear = std::move(keepClear); }
    // No typed value reaches `onEdited` any more (its owner is going).
    void disconnectEdits();

    const std::shared_ptr<DesignGeometry::RoadPropertyProviderBase>& provider() const { return m_provider; }
    // In the provider's order of places.
    std::vector<std::shared_ptr<ElementStatePropertyMtb>> toolBars() const;
    bool isShown() const { return m_shown; }

private:
    // The place of a "<kind>_<i>" value: its index.
    static std::string placeOf(const std::string& name);
    // Makes the bar of a place from its published values (none: no bar).
    void rebuild(const std::string& place);
    void place(ElementStatePropertyMtb& bar, const std::vector<QRect>& keepClear) const;

    std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> m_provider;
    std::set<std::string> m_published;
    std::map<std::string, std::shared_ptr<ElementStatePropertyMtb>> m_toolBars;
    bool m_shown = true;
    Edited m_onEdited;
    KeepClear m_keepClear;
    // Posted edits run only while it lives.
    std::unique_ptr<QObject> m_guard;
    signals::connection m_editConnection;
};

} // namespace kvon
