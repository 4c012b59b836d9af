#pragma once

// A culvert size's own dimensions, read from its catalogue family, in the
// engine's unit of the caller's choice: the barrel wall and spacing, and
// each end's headwall and wingwalls (angles in degrees).

namespace solvane {

struct CulvertEndOverride {
    bool IsHeadwall = false;
    bool HasWingwalls = false;
    double Diameter = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    double HeadwallWidth = 0.0;
    double HeadwallHeight = 0.0;
    double HeadwallThickness = 0.0;
    double HeadwallBaseHeight = 0.0;
    double HeadwallBarrelOffset = 0.0;
    double HeadwallBarrelSpacing = 0.0;
    double WingwallLength = 0.0;
    double WingwallLength2 = 0.0;
    double WingwallFrontHeight = 0.0;
    double WingwallFrontHeight2 = 0.0;
    double FlareAngle = 0.0;
    double FlareAngle2 = 0.0;
};

struct CulvertOverrideData {
    double WallThickness = 0.0;
    double DefaultBarrelSpacing = 0.0;
    CulvertEndOverride Entrance; // the first end
    CulvertEndOverride Exit;     // the second end
};

} // namespace solvane
