#pragma once

// The property stack of road components, one module per model session: it
// makes the road-component selection-set helper, claims a stack client,
// builds the panels of "RoadComponentPanelSchema.json" with the stack's
// validators and hands them to the helper; a change of display units builds
// them anew.

#include <Framework/KvonModelSessionModule.h>

#include <Oriv_Platform/Units/UnitTypes.h>
#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Dom;
class RoadComponentSelectionSetHelper;
class StackClient;

namespace Platform::Properties {
class IValidator;
}

class RoadComponentStackModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack::Component";
    static constexpr int StackClientPriority = 1500;
    static constexpr const wchar_t* PanelSchemaFile = L"RoadComponentPanelSchema.json";

    RoadComponentStackModule();
    ~RoadComponentStackModule() override;

    void onLoad() override;
    void onUnload() override;

    // The six validators the schema's rows may name, in registration order.
    static const std::vector<std::string>& validatorNames();
    // The named validator over the helper's component; null for another name.
    // It holds the helper weakly: the helper keeps the panels that hold it.
    static std::shared_ptr<Platform::Properties::IValidator>
    createValidator(const std::string& name, UnitType unitType,
                    const std::weak_ptr<RoadComponentSelectionSetHelper>& helper);

    const std::shared_ptr<RoadComponentSelectionSetHelper>& selectionSetHelper() const { return m_helper; }
    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    size_t connectionCount() const { return m_connectionCount; }

private:
    void setupPanels();
    void teardownPanels();

    std::shared_ptr<RoadComponentSelectionSetHelper> m_helper;
    std::shared_ptr<StackClient> m_stackClient;
    signals::connections m_connections;
    size_t m_connectionCount = 0;
};

} // namespace kvon
