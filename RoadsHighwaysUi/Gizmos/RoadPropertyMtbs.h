#pragma once

// The mini toolbars of one road property provider in the view: one bar per
// place (the provider's values that share an index, a PVI's station and
// elevation together), each at its place and following its values. Shown or
// hidden as a whole with the view direction; cleared with its facet and
// made again on the next resync. A value the user sets reaches `onEdited`
// on the next pass of the event loop (never inside the field's own key
// handler, as the edit may remake the gizmo and its bars), and only while
// the bars live. Main thread.

#include <QObject>
#include <QRect>

#include <signals.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ElementStatePropertyMtb;
class NavToolBase;

namespace DesignGeometry {
class RoadPropertyProviderBase;
}

class RoadPropertyMtbs {
public:
    using Edited = std::function<void(DesignGeometry::RoadPropertyProviderBase&, const std::string&, double)>;

    RoadPropertyMtbs(NavToolBase* tool, std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> provider,
                     Edited onEdited);
    ~RoadPropertyMtbs();

    // The provider reads the road again and the bars are made anew.
    void forceResyncAll();
    void clearAll();
    void showAll();
    void hideAll();
    // Each bar placed again at its place's pixel: the camera moved.
    void followView();
    // The pixels of the grips drawn with the bars: a bar over a grip would
    // take the click meant for it, so each bar is placed clear of them
    // (from the next placement on).
    using KeepClear = std::function<std::vector<QRect>()>;
    void setKeepClear(KeepClear keepClear) { m_keepClear = std::move(keepClear); }

    const std::shared_ptr<DesignGeometry::RoadPropertyProviderBase>& provider() const { return m_provider; }
    const std::vector<std::shared_ptr<ElementStatePropertyMtb>>& toolBars() const { return m_toolBars; }
    bool isShown() const { return m_shown; }

private:
    void build();
    void place(ElementStatePropertyMtb& bar, const std::vector<QRect>& keepClear) const;

    NavToolBase* m_tool;
    std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> m_provider;
    std::vector<std::shared_ptr<ElementStatePropertyMtb>> m_toolBars;
    bool m_shown = true;
    Edited m_onEdited;
    KeepClear m_keepClear;
    // Posted edits run only while it lives.
    std::unique_ptr<QObject> m_guard;
    signals::connection m_editConnection;
};

} // namespace kvon
