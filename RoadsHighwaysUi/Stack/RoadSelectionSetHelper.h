#pragma once

// The property stack of a selected design road: with exactly one road
// selected it binds the road's view model, chooses the sections shown for
// the way the user works on the road, keeps a few rows' editability in step
// with the view model and hands the sections to the stack. Several selected
// roads are offered as a multiple selection. One per document while the
// stack feature is enabled; always held by a shared pointer, so that posted
// work can find out it is gone.

#include <Framework/SharedPanels/SimpleSelectionSetHelper.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class IViewModelHelper;
class MultipleRoadViewModelHelper;
class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;
class PropertyLayoutDescriptor;
class RoadViewModelHelper;
class RowConfig;
class StackClient;

namespace Platform::Properties {
class Property;
}
namespace uiplatform::panel {
class Row;
}

class RoadSelectionSetHelper : public SimpleSelectionSetHelper,
                               public std::enable_shared_from_this<RoadSelectionSetHelper> {
public:
    RoadSelectionSetHelper(KvonDocument& document, int stackClientPriority);
    ~RoadSelectionSetHelper() override;
    RoadSelectionSetHelper(const RoadSelectionSetHelper&) = delete;
    RoadSelectionSetHelper& operator=(const RoadSelectionSetHelper&) = delete;

    // A text of the road stack translated, as UTF-8.
    static std::string Tr(const char* text);
    static int editModeFromName(const std::string& name);
    static std::string editModeName(int mode);

    virtual void switchEditMode(const std::string& modeName);

    void refreshPanels();
    void relayoutGradingPanel(const std::string& methodText);
    void updateEditModeRow(const RowConfig& row);
    std::vector<std::string> shownPanelTags() const;

    RoadViewModelHelper& roadViewModelHelper() const { return *m_roadViewModelHelper; }
    const std::shared_ptr<MultipleRoadViewModelHelper>& multipleRoadViewModelHelper() const
    {
        return m_multipleRoadViewModelHelper;
    }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& allSections() const { return m_allSections; }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& shownSections() const { return m_shownSections; }
    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    const std::string& gradingMethodText() const { return m_gradingMethodText; }

    // Row callbacks of the sections.
    std::shared_ptr<uiplatform::panel::Row> createEditModeRow(const RowConfig& row);
    void bindEditModeRow(const std::string& name, IViewModelHelper& helper, const RowConfig* row);
    void onGradingMethodChanged(const Platform::Properties::Property* property, const Dom& value);
    void onMaterialChanging(const Platform::Properties::Property* property, const Dom& value, bool* veto);
    std::shared_ptr<RowConfig> createMaterialRow(const std::string& key);
    void editTooltip(const RowConfig& row);

protected:
    void onFeaturesChanged(kvon::ClassID classID) override;
    void onFeatureChanged(kvon::ClassID classID, qint64 featID) override;
    void onSelectionChanged() override;

private:
    void connectSignals();
    void updateMultiSelectFactory();
    void rebuild();
    void updateDesignSpeedRows(bool componentRoad);
    void collectShownPanels();
    // The Flowgram toggle is on and the document's model has sublayer design.
    bool sublayersDesigned() const;
    void refreshCurveMarkers();
    void setRowEditable(const std::string& tag, const char* key, bool editable);
    void watchMaterialRow(const std::shared_ptr<RowConfig>& row);

    // Section builders, in build order.
    void buildSections();
    void buildEditModeSection();
    void buildStyleSection();
    void buildLanesForwardSection();
    void buildLanesBackwardSection();
    void buildAttributesSection();
    void buildGeometrySection();
    void buildSublayersSection();
    void buildSuperelevationInputSection();
    void buildDetectedSuperelevationSection();
    void buildSuperelevationOutputSection();
    void buildLineGeometrySection();
    void buildCurveGeometrySection();
    void buildAdvancedCurveGeometrySection();
    void buildSpiralGeometrySection();
    void buildSpiralInGeometrySection();
    void buildSpiralOutGeometrySection();
    void buildMaterialSection();
    void buildGradingSection();
    void buildRoadSideGradingSection();
    void buildBenchingSection();
    void buildRetainingWallSection();
    void buildLifespanSection();
    void buildUserDataSection();
    void buildDescriptionSection();
    void addElementStationRows(PanelLayoutTemplate& section);
    void addLaneRows(PanelLayoutTemplate& section);
    void addActiveZoneRows(PanelLayoutTemplate& section);
    PropertyLayoutDescriptor& addSlopeRow(PanelLayoutTemplate& section, const char* key, const char* caption);

    std::shared_ptr<StackClient> m_stackClient;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_allSections;
    std::shared_ptr<PanelLayoutTemplatesCollection> m_shownSections;
    std::shared_ptr<PanelLayoutTemplate> m_attributesTemplate;
    std::vector<std::shared_ptr<PropertyLayoutDescriptor>> m_gradingRowsFixedSlope;
    std::vector<std::shared_ptr<PropertyLayoutDescriptor>> m_gradingRowsFixedWidth;
    size_t m_designSpeedRowIndex = 1;
    std::shared_ptr<RowConfig> m_designSpeedRow;
    std::shared_ptr<RowConfig> m_designSpeedRangeRow;
    std::shared_ptr<PropertyLayoutDescriptor> m_laneMarkingToggle;
    std::shared_ptr<PropertyLayoutDescriptor> m_superelevationToggle;
    std::string m_gradingMethodText;
    std::unique_ptr<RoadViewModelHelper> m_roadViewModelHelper;
    std::shared_ptr<MultipleRoadViewModelHelper> m_multipleRoadViewModelHelper;
    signals::connections m_connections;
    // Rows whose value property this helper watches (unbound on rebuild).
    std::vector<std::weak_ptr<Platform::Properties::Property>> m_watched;
};

} // namespace kvon
