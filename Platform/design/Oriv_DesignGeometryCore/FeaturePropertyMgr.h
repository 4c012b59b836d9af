#pragma once

// The core's side of the property conversation for one feature. initParams
// adds the core's message properties to the shared message list:
//   "MouseEvent" (string), "SelectionChanged" (array of {"BaseId", "SubId"}),
//   "Resync" and "Undo" (counters), "SuppressPropsName" (array of names);
// and publishes the provider's properties into the shared property list:
// each gets a binding property (named after its category) bound one way
// into it through a FeaturePropertyBindingHandlerBase of its handler kind and
// then the custom binding handlers of that name. A new property is announced
// by writing its name to the framework's "CreateNewUiELem"; after a change
// that updated or removed properties the framework's "SynchronizeUi" counter
// goes up so that its handlers drop what vanished.
//
// It publishes again when the provider reports a change and on "Resync";
// "Undo" takes back the provider's last step. After markDone it publishes
// nothing more. An in-place edit the provider reports is told to the
// framework: "HAlignmentModified" and "HAlignmentReverted" count up, and
// an ended edit writes an empty record to "EndAction" (to be stored).
// Main thread only.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Properties/Property.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::Platform::Properties {
class PropertyList;
}

namespace kvon::DesignGeometry {

class FeaturePropertyConfigurator;

class FeaturePropertyMgr {
public:
    using PropertyList = Platform::Properties::PropertyList;
    using Property = Platform::Properties::Property;
    using CustomBindingHandlers =
        std::map<std::string, std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>>;

    explicit FeaturePropertyMgr(std::shared_ptr<Journal> journal = nullptr);
    ~FeaturePropertyMgr();
    FeaturePropertyMgr(const FeaturePropertyMgr&) = delete;
    FeaturePropertyMgr& operator=(const FeaturePropertyMgr&) = delete;

    void initParams(std::shared_ptr<IFeaturePropertyProvider> provider, std::shared_ptr<PropertyList> properties,
                    std::shared_ptr<PropertyList> messages, std::shared_ptr<CustomBindingHandlers> custom);
    // Properties whose binding name is a section the configurator switches
    // off are not published.
    void setConfigurator(std::shared_ptr<const FeaturePropertyConfigurator> configurator)
    {
        m_configurator = std::move(configurator);
    }

    // The kind of the last FeaturePropertyBindingHandlerBase among the
    // handlers; 0 when there is none.
    int getHandlerType(const Property* bindingProperty,
                       const std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>& handlers) const;

    // The framework's grip selection; kept as given.
    void onGripSelectionChanged(const Property* property, Dom& value);
    const Dom& gripSelection() const { return m_gripSelection; }
    // The element selection last sent through "SelectionChanged".
    const Dom& selection() const { return m_selection; }
    const std::vector<std::string>& suppressedNames() const { return m_suppressed; }

    // Drops the selection (Escape).
    void clearContextualLayers();
    // No element is flagged: this core checks no design standards.
    bool isElementWarningStatus(const Dom& element) const;
    void markDone() { m_done = true; }
    bool isDone() const { return m_done; }

    void pushCustomBindingHandlers(std::shared_ptr<CustomBindingHandlers> handlers, bool replace);
    void popCustomBindingHandlers(const std::shared_ptr<CustomBindingHandlers>& handlers);

    // Publishes the provider's properties now.
    void refresh();
    // Publishes again only the provider's properties on the named levels
    // (IFeaturePropertyProvider::propertyLevel): those of other levels, and
    // what is shown of them, stay as they are.
    void refreshContainers(const std::vector<std::string>& levels);
    // Takes back what is published on the named levels, so that the next
    // refresh publishes it anew (its UI made again). The flag is the
    // caller's; this core keeps nothing per level that it would change.
    void clearContainers(const std::vector<std::string>& levels, bool flag);

private:
    void bindMessages();
    // Publishes the provider's properties, only those of `levels` when given.
    void publish(const std::vector<std::string>* levels);
    // Counts the message up, so that each report is a change.
    void countMessage(const char* name);
    // Unbinds and withdraws one published property; the next binding.
    using Bindings = std::map<std::string, std::shared_ptr<Property>>;
    Bindings::iterator unpublish(Bindings::iterator it);
    // Tells the UI to drop what vanished ("SynchronizeUi" goes up).
    void announceSynchronize();
    std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>
    handlersFor(const FeatureProperty& property) const;

    std::shared_ptr<Journal> m_journal;
    std::shared_ptr<IFeaturePropertyProvider> m_provider;
    std::shared_ptr<PropertyList> m_properties;
    std::shared_ptr<PropertyList> m_messages;
    std::vector<std::shared_ptr<CustomBindingHandlers>> m_custom;
    std::shared_ptr<const FeaturePropertyConfigurator> m_configurator;
    // Published property name -> its binding property, and its level.
    Bindings m_bindings;
    std::map<std::string, std::string> m_levels;
    std::vector<std::shared_ptr<Property>> m_boundMessages;
    signals::connection m_providerConnection;
    signals::connections m_editConnections;
    Dom m_gripSelection;
    Dom m_selection;
    std::vector<std::string> m_suppressed;
    bool m_done = false;
    bool m_publishing = false;
};

} // namespace kvon::DesignGeometry
