#pragma once

// The units the drainage panels show their analysis in. The analysis works
// in US customary units (flows in ft³/s, spread and depth in feet, rainfall
// in in/h, culvert headwater in feet and velocities in ft/s) and keeps
// catchment areas in square metres; a panel converts for
// display: lengths and areas into the user's display units, flows into L/s
// and rainfall into mm/h when lengths are shown in a metric unit. Taken once
// when the panels are made, so that the captions and the values agree.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon {

class Dom;

class WaterPanelUnits {
public:
    // The display units of now.
    static WaterPanelUnits Current();
    WaterPanelUnits(Unit length, Unit area);

    // The unit text a row's caption ends with ("Design flow (L/s)"), by the
    // view model's or the schema's name; empty for a row the analysis does
    // not measure.
    std::string suffix(const std::string& name) const;
    // A view model value as shown and back; other names and non-numbers
    // pass unchanged.
    Dom toDisplay(const std::string& property, const Dom& value) const;
    Dom fromDisplay(const std::string& property, const Dom& value) const;

private:
    enum class Kind { None, Flow, Length, Intensity, Area, Velocity };
    // By the view model's name, or by the schema's.
    static Kind kindOf(const std::string& name, bool schema);
    double factor(Kind kind) const; // display value = model value * factor

    Unit m_length;
    Unit m_area;
    bool m_metric;
};

} // namespace kvon
