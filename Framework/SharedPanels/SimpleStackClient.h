#pragma once

// A stack client that shows the panels of the selection through its own
// database model helper. A foreign view model is shown through a wrapper in
// which rows the foreign model leaves without a value fall back to the
// database values of the selected features.

#include <UIPlatform/API/impl/Stack/StackClient.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class DbModelHelper;
class IViewModelHelper;
class PanelLayoutTemplatesCollection;

class SimpleStackClient : public StackClient {
public:
    explicit SimpleStackClient(int priority);
    ~SimpleStackClient() override;

    // The properties the current selection-set helper offers; none without one.
    void getAvailableProperties(std::vector<StackClientPropertyDef>& properties) override;
    void showPanelsAsync(PanelLayoutTemplatesCollection* panels, IViewModelHelper* viewModel,
                         std::function<void()> shown) override;
    // While the user may edit the model.
    bool allowCustomization() const override;
    virtual std::shared_ptr<DbModelHelper> getDbModelHelper() const { return m_dbModelHelper; }

    // The view model the base is handed for a foreign one (for tests).
    IViewModelHelper* wrapper() const;

private:
    class Wrapper;
    std::shared_ptr<DbModelHelper> m_dbModelHelper;
    std::shared_ptr<Wrapper> m_wrapper;
};

} // namespace kvon
