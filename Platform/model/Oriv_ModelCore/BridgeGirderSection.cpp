#include "BridgeGirderSection.h"

#include "BridgeLayout.h"

namespace kvon::ModelCore {

// The girder section's keys as the analysis reads them.
Dom BridgeGirderSectionValues(const BridgeLayout& layout)
{
    Dom values = Dom::Object();
    values["Depth"] = layout.girderDepth;
    values["TopFlangeWidth"] = layout.girderFlangeWidth;
    values["BotFlangeWidth"] = layout.girderFlangeWidth;
    if (layout.girdersConcrete) {
        // The family's recipe: both flanges 0.12 of the depth.
        values["TopFlangeThickness"] = 0.12 * layout.girderDepth;
        values["BotFlangeThickness"] = 0.12 * layout.girderDepth;
        values["WebThickness"] = layout.girderWebThickness;
    } else {
        values["TopFlangeThickness"] = layout.steelFlangeThickness;
        values["BotFlangeThickness"] = layout.steelFlangeThickness;
        values["WebThickness"] = layout.steelWebThickness;
        values["TransStiffenerSpacing"] = layout.transStiffenerSpacing;
        values["CrossFrameSpacing"] = layout.crossFrameSpacing;
    }
    return values;
}

std::vector<const char*> BridgeGirderSizedKeys(const BridgeLayout& layout)
{
    // A steel girder's plates are the bridge style's, only its depth and
    // flange widths its size's.
    if (layout.girdersConcrete)
        return {"Depth", "TopFlangeWidth", "BotFlangeWidth", "TopFlangeThickness", "BotFlangeThickness",
                "WebThickness"};
    return {"Depth", "TopFlangeWidth", "BotFlangeWidth"};
}

} // namespace kvon::ModelCore
