#pragma once

// One feature's claim on the stack. A client is registered with the stack
// feature, is shown a panel layout collection and a view model, and asks
// for the stack; the feature arbitrates by priority and by the observers of
// the other clients, and runs the winner's onStackEnabled in its idle pass,
// which binds the stack header to the view model.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class IViewModelHelper;
class PanelLayoutTemplate;
class PanelLayoutTemplatesCollection;
class RowConfig;
class SharedPanel;
class StackFeature;

// A property a client offers to the customize-attributes mode. The type is
// a data type number of the feature store (fdo::DataType).
class StackClientPropertyDef {
public:
    using PropertyCB = std::function<void(const std::string&, PanelLayoutTemplate*)>;

    StackClientPropertyDef(const std::string& name, const std::string& title, int type, UnitType unitType);
    StackClientPropertyDef(const StackClientPropertyDef&) = default;
    StackClientPropertyDef& operator=(const StackClientPropertyDef&) = default;
    virtual ~StackClientPropertyDef() = default;

    std::string name() const { return m_name; }
    std::string title() const { return m_title; }
    int type() const { return m_type; }
    UnitType unitType() const { return m_unitType; }
    PropertyCB propertyCB() const { return m_propertyCB; }
    void setPropertyCB(PropertyCB callback) { m_propertyCB = std::move(callback); }

private:
    std::string m_name;
    std::string m_title;
    int m_type = 0;
    UnitType m_unitType;
    PropertyCB m_propertyCB;
};

class StackClient {
public:
    enum RequestType : int { Release = 0, Enable = 1, Disable = 2 };
    using MultiSelectModelFactory = std::function<std::shared_ptr<IViewModelHelper>()>;
    using Rows = std::vector<std::shared_ptr<const RowConfig>>;

    // Consulted before another client takes the stack or changes a shared
    // panel's rows.
    class IStackObserver {
    public:
        IStackObserver() = default;
        IStackObserver(const IStackObserver&) = default;
        IStackObserver(IStackObserver&&) = default;
        IStackObserver& operator=(const IStackObserver&) = default;
        IStackObserver& operator=(IStackObserver&&) = default;
        virtual ~IStackObserver() = default;

        // False vetoes that client as the stack's owner.
        virtual bool onStackClientRequest(const StackClient* client, RequestType request);
        // False refuses the change.
        virtual bool onStackClientSetRows(const StackClient* client, const std::shared_ptr<SharedPanel>& panel);
        virtual void onMultiSelect(const std::vector<MultiSelectModelFactory>& factories);
    };

    explicit StackClient(int priority);
    StackClient(const StackClient&) = delete;
    StackClient& operator=(const StackClient&) = delete;
    virtual ~StackClient();

    virtual void getAvailableProperties(std::vector<StackClientPropertyDef>& properties);
    virtual std::wstring customPanelSchemaJsonFilename();
    virtual void reset();
    // Shows nothing itself: a view model with data asks for the stack, one
    // without releases it.
    virtual void showPanelsAsync(PanelLayoutTemplatesCollection* panels, IViewModelHelper* viewModel,
                                 std::function<void()> shown);
    virtual bool allowCustomization() const;

    // Nothing while the client is not registered.
    void enableStack();
    void disableStack();
    void releaseStack();
    void setRows(std::shared_ptr<SharedPanel>& panel, Rows&& rows);

    void setStackObserver(std::unique_ptr<IStackObserver> observer);
    IStackObserver* getStackObserver() const;
    PanelLayoutTemplatesCollection* getPanels() const;
    IViewModelHelper* getViewModelHelper() const;

    void setMultiSelectModelFactory(MultiSelectModelFactory factory);
    void resetMultiSelectModelFactory();
    const MultiSelectModelFactory& getMultiSelectModelFactory() const;

    bool isRegistered() const;

protected:
    friend class StackFeature;

    virtual void onRegistered(StackFeature& feature);
    virtual void onUnregistered(StackFeature& feature);

    int getPriority() const;
    RequestType getRequest() const;
    void setRequest(RequestType request);
    void onStackEnabled();
    void resetPanels(const std::set<std::string>* used);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
