#pragma once

// Shows the UI elements of a handler only in the view they are meant for:
// an element registered with the view direction "Plan" shows in plan views
// only, "Profile" in side views only, any other direction in both. An
// element hidden by its handler (custom visibility false) stays hidden.

#include <map>
#include <string>

namespace kvon::DesignGeometry {

class IFeaturePropertyVisibilityHandler;

class VisibilityController {
public:
    VisibilityController(IFeaturePropertyVisibilityHandler* handler, bool planView);
    ~VisibilityController();

    void setViewBasedVisibility(const std::string& name, const std::string& viewDirection);
    void setCustomVisibility(const std::string& name, bool visible);
    void removeFromCache(const std::string& name);
    // Tells the handler the visibility of `name` in the current view.
    void resetVisibilityBasedOnCurrentViewDirection(const std::string& name);
    // Re-tells every element after the plan-view flag changed (or always
    // when forced).
    void onViewChange(bool planView, bool force);

    bool isPlanView() const { return m_planView; }
    bool isVisible(const std::string& name) const;
    // Hidden by its handler, whatever the view.
    bool isCustomHide(const std::string& name) const;

private:
    struct Entry {
        std::string viewDirection;
        bool custom = true;
    };

    IFeaturePropertyVisibilityHandler* m_handler;
    bool m_planView;
    std::map<std::string, Entry> m_entries;
};

} // namespace kvon::DesignGeometry
