#pragma once

// The view settings of the 3-D view: every setting is registered once as a
// design-view attribute, and each change of its live value is applied to
// the active document view at once. The design-view module owns one model
// for the time a model is open; the accessors give the live properties.
//
// Main thread only.

#include <Oriv_Platform/Properties/Property.h>

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class ContourLinesConfig;
struct TextSettings;
class DesignViewAttributes;
class KvonView;
class SunShadow;
struct VisOptions;

class DesignViewConfigModel {
public:
    using Property = Platform::Properties::Property;

    static constexpr const char* ATTR_BRIGHTNESS = "vfx_brightness";
    static constexpr const char* ATTR_CONTRAST = "vfx_contrast";
    static constexpr const char* ATTR_LIGHT_INTENSITY = "vfx_lightIntensity";
    static constexpr const char* ATTR_WIREFRAME = "vfx_wireframe";
    static constexpr const char* ATTR_ANIMATION = "vfx_animation";
    static constexpr const char* ATTR_SURFACE_OPACITY = "vfx_surfaceopacity";
    static constexpr const char* ATTR_FOV = "vfx_fov";
    static constexpr const char* ATTR_COLORIZE = "vfx_colorize";
    static constexpr const char* ATTR_SUNCOLOR_ENABLED = "vfx_suncolorenabled";
    static constexpr const char* ATTR_IC_ANNOTATION_STYLE = "incanvas_annotation_style";
    static constexpr const char* ATTR_REALISTIC_TREES = "vfx_realistic_trees";
    static constexpr const char* ATTR_HIGHQUALITY = "vfx_highquality";
    static constexpr const char* ATTR_SKY_ENABLED = "sky_enabled";
    static constexpr const char* ATTR_STATUSBAR = "interaction_statusbar";
    static constexpr const char* ATTR_NADRIX = "interaction_nadrix";
    static constexpr const char* ATTR_TOOLTIPS = "interaction_tooltips";
    static constexpr const char* ATTR_LABELS = "interaction_labels";
    static constexpr const char* ATTR_LINKS = "interaction_links";
    static constexpr const char* ATTR_PROXIMITY = "interaction_proximity";
    static constexpr const char* ATTR_ZOOMSELECTION = "interaction_zoomselection";
    static constexpr const char* ATTR_EDITMODE = "interaction_editmode";
    static constexpr const char* ATTR_HIGHLIGHTSKETCHEDFEAT = "interaction_highlightsketchedfeatures";
    static constexpr const char* ATTR_LOCKMOUSENAV = "interaction_lockmousenavigationaboveground";
    static constexpr const char* ATTR_STATISTICSINEDITMODE = "interaction_showstatisticsineditmode";
    static constexpr const char* ATTR_TERRAIN_DISPLAYCONTOURS = "terrain_display_contours";
    static constexpr const char* ATTR_CONTOUR_LINETHICKNESS = "terrain_contour_linethickness";
    static constexpr const char* ATTR_CONTOUR_LINECOLOR = "terrain_contour_linecolor";
    static constexpr const char* ATTR_CONTOUR_SHADOWTHICKNESS = "terrain_contour_shadowthickness";
    static constexpr const char* ATTR_CONTOUR_SHADOWCOLOR = "terrain_contour_shadowcolor";
    static constexpr const char* ATTR_CONTOUR_DISPLAY_ELEVATIONTEXT = "terrain_contour_display_elevationtext";
    static constexpr const char* ATTR_CONTOUR_MINOR_INTERVAL = "terrain_contour_minor_interval";
    static constexpr const char* ATTR_CONTOUR_MAJOR_INTERVAL = "terrain_contour_major_interval";
    static constexpr const char* ATTR_CONTOUR_CUSTOM_INTERVAL_RANGE = "terrain_contour_custom_interval_range";
    static constexpr const char* ATTR_CONTOUR_ELEVATIONTEXT_MULTIPLICITY = "terrain_contour_elevationtext_multiplicity";
    static constexpr const char* ATTR_CONTOUR_ELEVATIONTEXT_COLOR = "terrain_contour_elevationtext_color";
    static constexpr const char* ATTR_CONTOUR_ELEVATIONTEXT_SIZE = "terrain_contour_elevationtext_size";
    static constexpr const char* ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_COLOR = "terrain_contour_elevationtext_outlinecolor";
    static constexpr const char* ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_THICKNESS =
        "terrain_contour_elevationtext_outlinethickness";

    explicit DesignViewConfigModel(DesignViewAttributes* registry);
    ~DesignViewConfigModel();

    // Applies every setting's live value to `view`, in registration order:
    // a document view made after a design view was activated shows it too.
    // Runs by itself when the application activates a document's view.
    void applyTo(KvonView* view);

    DesignViewConfigModel(const DesignViewConfigModel&) = delete;
    DesignViewConfigModel& operator=(const DesignViewConfigModel&) = delete;

    Property* brightness() const { return property(ATTR_BRIGHTNESS); }
    Property* contrast() const { return property(ATTR_CONTRAST); }
    Property* lightIntensity() const { return property(ATTR_LIGHT_INTENSITY); }
    Property* wireframe() const { return property(ATTR_WIREFRAME); }
    Property* animation() const { return property(ATTR_ANIMATION); }
    Property* surfaceOpacity() const { return property(ATTR_SURFACE_OPACITY); }
    Property* fieldOfView() const { return property(ATTR_FOV); }
    Property* colorize() const { return property(ATTR_COLORIZE); }
    Property* sunColorEnabled() const { return property(ATTR_SUNCOLOR_ENABLED); }
    Property* realisticTreesEnabled() const { return property(ATTR_REALISTIC_TREES); }
    Property* highVisualQuality() const { return property(ATTR_HIGHQUALITY); }
    // Shared, as the sun-and-sky panel keeps it.
    std::shared_ptr<Property> skyEnabled() const;
    Property* showStatusBar() const { return property(ATTR_STATUSBAR); }
    Property* showNadrix() const { return property(ATTR_NADRIX); }
    Property* showTooltips() const { return property(ATTR_TOOLTIPS); }
    Property* showLabels() const { return property(ATTR_LABELS); }
    Property* showLinks() const { return property(ATTR_LINKS); }
    Property* activateProximityTooltips() const { return property(ATTR_PROXIMITY); }
    Property* automaticZoomToSelection() const { return property(ATTR_ZOOMSELECTION); }
    Property* inEditMode() const { return property(ATTR_EDITMODE); }
    Property* highlightSketchedFeatures() const { return property(ATTR_HIGHLIGHTSKETCHEDFEAT); }
    Property* lockMouseNavigation() const { return property(ATTR_LOCKMOUSENAV); }
    Property* showEditStatistics() const { return property(ATTR_STATISTICSINEDITMODE); }
    Property* displayContours() const { return property(ATTR_TERRAIN_DISPLAYCONTOURS); }
    Property* contourLineThickness() const { return property(ATTR_CONTOUR_LINETHICKNESS); }
    Property* contourLineColor() const { return property(ATTR_CONTOUR_LINECOLOR); }
    Property* contourShadowThickness() const { return property(ATTR_CONTOUR_SHADOWTHICKNESS); }
    Property* contourShadowColor() const { return property(ATTR_CONTOUR_SHADOWCOLOR); }
    Property* displayElevationText() const { return property(ATTR_CONTOUR_DISPLAY_ELEVATIONTEXT); }
    Property* minorInterval() const { return property(ATTR_CONTOUR_MINOR_INTERVAL); }
    Property* majorInterval() const { return property(ATTR_CONTOUR_MAJOR_INTERVAL); }
    Property* customIntervalRange() const { return property(ATTR_CONTOUR_CUSTOM_INTERVAL_RANGE); }
    Property* elevationTextMultiplicity() const { return property(ATTR_CONTOUR_ELEVATIONTEXT_MULTIPLICITY); }
    Property* elevationTextColor() const { return property(ATTR_CONTOUR_ELEVATIONTEXT_COLOR); }
    Property* elevationTextSize() const { return property(ATTR_CONTOUR_ELEVATIONTEXT_SIZE); }
    Property* elevationTextOutlineColor() const { return property(ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_COLOR); }
    Property* elevationTextOutlineThickness() const { return property(ATTR_CONTOUR_ELEVATIONTEXT_OUTLINE_THICKNESS); }

    // The contour lines drawn over what is draped on the ground rather than
    // on the ground beneath it (the contours panel's "Display as Overlay").
    // Not a design-view setting: design views do not store it, and it holds
    // for every view while the model is open.
    bool contoursAsOverlay() const { return m_contoursAsOverlay; }
    void setContoursAsOverlay(bool overlay);

private:
    Property* property(const char* key) const;
    void registerAttribute(const char* key, const char* group, const Dom& defaultValue, bool writable,
                           std::function<void(KvonView*, const Dom&)> handler, bool withoutView = false);
    // The view's options copied, changed by the handler and set back whole.
    void registerVisOptionsAttribute(const char* key, const Dom& defaultValue,
                                     std::function<void(VisOptions*, const Dom&)> handler, bool writable);
    // The view's sun parameters; a view without a sun ignores the change.
    void registerSunShadowAttribute(const char* key, const Dom& defaultValue,
                                    std::function<void(SunShadow*, const Dom&)> handler, bool writable);
    // The canvas's contour lines likewise; a canvas without them ignores
    // the change (the setting keeps it).
    void registerContourLinesAttribute(const char* key, const Dom& defaultValue,
                                       std::function<void(ContourLinesConfig*, const Dom&)> handler, bool writable);
    // A member of the canvas's elevation-label style.
    void registerContourLabelAttribute(const char* key, const Dom& defaultValue,
                                       std::function<void(TextSettings&, const Dom&)> handler);
    void registerMainWindowShortcut(Property* property, const char* keySequence);
    void registerContourSettings();
    bool isReadOnlyModel() const;

    DesignViewAttributes* m_registry;
    std::vector<signals::connection> m_signalConnections;
    std::vector<QMetaObject::Connection> m_shortcutConnections;
    QMetaObject::Connection m_documentActivated;
    // The settings that act on the view, with their handlers.
    std::vector<std::pair<std::string, std::function<void(KvonView*, const Dom&)>>> m_appliers;
    bool m_contoursAsOverlay = false;
};

} // namespace kvon
