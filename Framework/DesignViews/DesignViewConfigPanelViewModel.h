#pragma once

// The view model of the view-settings panel: the properties the panel's
// controls bind to. Five settings are shown in another form than they are
// stored, through coupled copies named as the setting:
//   "vfx_brightness", "vfx_contrast"  -1..1  <-> slider 0..100
//   "vfx_lightIntensity"              1.5    <-> slider 150
//   "vfx_surfaceopacity"              0..1   <-> slider 0..100
//   "terrain_contour_elevationtext_multiplicity"  integer <-> drop-down key
// Every other setting is bound as the model holds it.
//
// Main thread only.

#include <Framework/Utils/ViewModelPropertyList.h>

namespace kvon {

class DesignViewConfigModel;

class DesignViewConfigPanelViewModel : public ViewModelPropertyList {
public:
    // `model` is not owned; null gives an empty view model.
    explicit DesignViewConfigPanelViewModel(DesignViewConfigModel* model);
    ~DesignViewConfigPanelViewModel() override;

    DesignViewConfigModel* model() const { return m_model; }

    // The property a control binds to for the model property: its copy here
    // when there is one, else the model property itself.
    Property* propertyFor(Property* modelProperty) const;

    static Dom SliderOfSigned(const Dom& value);
    static Dom SignedOfSlider(const Dom& position);
    static Dom KeyOfCount(const Dom& count);
    static Dom CountOfKey(const Dom& key);

private:
    DesignViewConfigModel* m_model;
};

} // namespace kvon
