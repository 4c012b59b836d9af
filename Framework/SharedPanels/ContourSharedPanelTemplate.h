#pragma once

// The "Contours" shared panel of the stack for one selected feature: shows
// or hides the contour lines, draws them over what is draped on the ground
// (with the "Site" feature toggle on) and sets their minor interval, kept
// within fixed limits in the current length unit. The rows are not bound to the
// model: they edit the contour lines of the design view (the same settings
// the view-settings panel edits), the interval stored in metres.
//
// Main thread only.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>

#include <memory>
#include <string>

namespace kvon {

namespace Platform::Properties {
class Property;
}

class ContourSharedPanelTemplateCreator : public PanelLayoutTemplateCreator {
public:
    ~ContourSharedPanelTemplateCreator() override;
    // A new template on every call.
    std::shared_ptr<PanelLayoutTemplate> createLayoutTemplate() override;
    // Registers the creator for the shared panel "contours"; false when one
    // was registered before.
    static bool Register();
};

class ContourSharedPanelTemplate : public PanelLayoutTemplate {
public:
    using Property = Platform::Properties::Property;

    ContourSharedPanelTemplate();
    ContourSharedPanelTemplate(const ContourSharedPanelTemplate& other);
    ContourSharedPanelTemplate& operator=(const ContourSharedPanelTemplate& other);
    ~ContourSharedPanelTemplate() override;

    // Builds the rows; the template must be owned by a shared pointer.
    void init();
    // Not shown for several features.
    bool show(StackClient& client, IViewModelHelper& helper) override;

    // The limits in the current length unit.
    static double getIntervalLowerLimit();
    static double getIntervalUpperLimit();
    static std::string getIntervalToolTip();
    // What the interval field accepts: digits with at most one decimal
    // point, then optionally the unit suffix, taken literally.
    static std::string IntervalValidationPattern(const std::string& unitSuffix);
    // The one selected feature, of a class with an "ID" column; invalid
    // for none or several.
    static ClassFeatureID CurrentFeature();

    const std::shared_ptr<RowConfig>& intervalRow() const { return m_intervalRow; }

protected:
    void onContourVisibilityChanged(const Property* property, const Dom& value);
    void onContourDisplayModeChanged(const Property* property, const Dom& value);
    void onMinIntervalChanged(const Property* property, const Dom& value);

private:
    std::shared_ptr<RowConfig> m_intervalRow;
};

} // namespace kvon
