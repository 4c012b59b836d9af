#pragma once

// Gives the framework's own property panels to the stack for the selected
// features of the open model: the selection-set helper of the document,
// the panel layouts of CorePanelSchema.json and one stack client.

#include <Framework/KvonModelSessionModule.h>

#include <Oriv_Platform/Properties/AbstractValidatorGroup.h>

#include <memory>
#include <string>

namespace kvon {

class CorePanelsModule : public KvonModelSessionModule {
public:
    CorePanelsModule();
    ~CorePanelsModule() override;

    void onLoad() override;
    void onUnload() override;

    // The roof may not lie below the footprint unless it is absolute; 0 passes.
    static bool ValidateRoofHeight(const Platform::Properties::AbstractValidatorGroup::Validators& validators,
                                   std::string& message);
    bool isInitialized() const { return m_data != nullptr; }

private:
    struct Data;
    void init(bool createSelectionSetHelper);

    std::shared_ptr<Data> m_data;
};

} // namespace kvon
