// The seven wheel layouts: which key colour of each region map starts
// which region, with its images, texts, cursor and flags.

#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/NullRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/CenterRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/CloseRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/ForwardRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/HeightRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/LookMoveRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/LookRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/MenuRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/OrbitRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/PanRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/PivotPickRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/RewindRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/RollRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/WalkRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/ZoomRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraLayout.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

namespace {

// Makes a new listener for each row, which the caller owns until the menu accepts the region. The
// meaning of args depends on the listener kind, so each case picks out its own entries.
RegionListener* makeListener(const TilloraLayoutRow& row, TrackMenu* menu, Tillora* wheel)
{
    switch (row.listener) {
    case TilloraLayoutRow::Close: return new CloseRegionListener(menu, wheel);
    case TilloraLayoutRow::Menu: return new MenuRegionListener(menu, wheel);
    case TilloraLayoutRow::Rewind: return new RewindRegionListener(menu, wheel);
    case TilloraLayoutRow::Forward: return new ForwardRegionListener(menu, wheel);
    case TilloraLayoutRow::Look: return new LookRegionListener(menu, wheel);
    case TilloraLayoutRow::LookMove: return new LookMoveRegionListener(menu, wheel, row.args[0] != 0);
    // With {42, 36, 0} this passes pivot label 42, hint 36 and upright false; {42, N, 1} passes no
    // hint and upright true.
    case TilloraLayoutRow::Orbit: return new OrbitRegionListener(menu, wheel, row.args[0], row.args[1], row.args[2] != 0);
    case TilloraLayoutRow::PivotPick: return new PivotPickRegionListener(menu, wheel);
    case TilloraLayoutRow::Roll: return new RollRegionListener(menu, wheel);
    case TilloraLayoutRow::Zoom:
        return new ZoomRegionListener(menu, wheel, row.args[0], row.args[1], row.args[2], row.args[3] != 0,
                                      row.args[4] != 0);
    case TilloraLayoutRow::Pan: return new PanRegionListener(menu, wheel);
    case TilloraLayoutRow::Walk: return new WalkRegionListener(menu, wheel);
    case TilloraLayoutRow::Height: return new HeightRegionListener(menu, wheel);
    case TilloraLayoutRow::Center: return new CenterRegionListener(menu, wheel, row.args[0]);
    case TilloraLayoutRow::Marker: break;
    }
    // Markers, and values outside the enum, get a listener too, so a region built here has one in
    // every case.
    return new NullRegionListener(menu);
}

} // namespace

// Fills the wheel's existing menu from its layout row by row. The region map must load first,
// because the menu refuses a default region or any other region without one. An unknown type
// builds nothing and counts as success.
bool Tillora::BuildWheel(int type)
{
    const TilloraLayout* layout = GetTilloraLayout(type);
    if (!layout)
        return true;
    // The layout check has already limited type to 0 to 6 here.
    TrackMenu* menu = wheels[type];
    // The basic wheels always show their tooltips and tool labels.
    if (type >= 2)
        menu->SetOptions(&parameters.showTooltips, &parameters.showMessages, &parameters.showToolLabels);
    if (!menu->SetRegionMap(TextureID(layout->regionMap)))
        return false;
    menu->SetMenuID(MenuID(layout->menuId));
    menu->SetCursor(CursorID(layout->menuCursor));
    // The background is the default region, shown while no wedge is lit. Its key colour stays as
    // MenuRegion sets it.
    MenuRegion background;
    background.listener = new NullRegionListener(menu);
    background.image = new ResourceIcon2D(TextureID(layout->background));
    if (layout->overlay >= 0 && IsBigType(type)) {
        background.overlay = new ResourceIcon2D(TextureID(layout->overlay));
        background.overlay->SetOpacity(0.5);
    }
    // The menu takes over the listener and icons only when it returns true. After a refusal they
    // still belong to this method and must be deleted here.
    if (!menu->SetDefaultRegion(background)) {
        delete background.listener;
        delete background.image;
        delete background.overlay;
        return false;
    }
    bool result = true;
    for (int i = 0; i < layout->rowCount; ++i) {
        const TilloraLayoutRow& row = layout->rows[i];
        MenuRegion region;
        region.color = Vector3(row.colour[0], row.colour[1], row.colour[2]);
        region.listener = makeListener(row, menu, this);
        // Image -1 leaves the pointer null, which the menu accepts; the Marker rows rely on it.
        if (row.image >= 0)
            region.image = new ResourceIcon2D(TextureID(row.image));
        // Each region gets an overlay icon of its own, although the texture is the same. The menu
        // deletes overlays region by region, so a shared icon would be deleted twice.
        if (row.image >= 0 && layout->overlay >= 0)
            region.overlay = new ResourceIcon2D(TextureID(layout->overlay));
        region.labelId = row.caption;
        region.tooltipId = row.tooltip;
        // The settings are read once, while building. A full navigation Zoom row shows tooltip 12
        // if rectangleZoom is on at this moment and 11 if not.
        if ((row.tooltipFlag == TilloraLayoutRow::WhenRectangleZoom && parameters.rectangleZoom) ||
            (row.tooltipFlag == TilloraLayoutRow::WhenShiftLookAt && parameters.shiftLookAt))
            region.tooltipId = row.flaggedTooltip;
        region.toolLabelId = row.toolLabel;
        region.cursor = CursorID(row.cursor);
        // PivotPick's D | W is 3, which gives enabled false, wraps false and tolerant false. A
        // Marker's D | Tolerant is 5: disabled, wrapping and tolerant.
        region.enabled = !(row.flags & TilloraLayoutRow::Disabled);
        region.wraps = !(row.flags & TilloraLayoutRow::NoWrap);
        region.tolerant = (row.flags & TilloraLayoutRow::Tolerant) != 0;
        region.type = RegionType(row.type);
        result = menu->AddRegion(region);
        // A refused region was not stored, so its parts are freed here, as for the background
        // above.
        if (!result) {
            delete region.listener;
            delete region.image;
            delete region.overlay;
        }
    }
    return result;
}

} // namespace Gyrant
