#pragma once

// The assembly row of a component road being drawn: the content browser
// offers the assemblies (narrowed by the panel's filter, "Ramp" for a ramp);
// a click on one sets the row, a change of the selected style sets it and
// closes the browser.

#include "RoadLinkImageCallbacksBase.h"

#include <memory>
#include <string>

namespace kvon {

class ContentBrowserController;

class RoadAssemblyLinkImageCallbacks : public RoadLinkImageCallbacksBase {
public:
    RoadAssemblyLinkImageCallbacks();
    ~RoadAssemblyLinkImageCallbacks() override;

    void openPicker(const std::shared_ptr<Platform::Properties::Property>& value) override;
    void setStyleFilter(const std::string& filter);
    const std::string& styleFilter() const { return m_styleFilter; }
    ContentBrowserController& browser() const { return *m_browser; }

private:
    void setLinked(const std::string& styleId);

    std::unique_ptr<ContentBrowserController> m_browser;
    // A row destroyed while the browser is open is not written.
    std::weak_ptr<Platform::Properties::Property> m_linked;
    std::string m_styleFilter;
};

} // namespace kvon
