#pragma once

// The property stack of intersections, one module per model session: a
// stack client with the panels of "IntersectionPanelSchema.json", adapted
// and shown by the intersection selection-set helper for the selected
// junction or the part of it being looked at. A change of display units
// builds the client and its panels again.

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <memory>

namespace kvon {

class RowConfig;
class StackClient;

namespace Stack::Intersection {

class IntersectionSelectionSetHelper;

class IntersectionStackModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack::Intersection";

    IntersectionStackModule();
    ~IntersectionStackModule() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    const std::shared_ptr<IntersectionSelectionSetHelper>& selectionSetHelper() const { return m_helper; }

private:
    void setupStack();
    void teardownStack();
    void releaseClient();
    void editToolTip(const RowConfig& config);

    std::shared_ptr<StackClient> m_stackClient;
    std::shared_ptr<IntersectionSelectionSetHelper> m_helper;
    signals::connections m_connections;
};

} // namespace Stack::Intersection
} // namespace kvon
