#pragma once

// The framework side of the conversation with the design-geometry core for
// one feature being drawn or edited: the property UI handlers of that
// feature, one per handler kind, visited in ascending kind order, and the
// message protocol with the core's FeaturePropertyMgr. The manager made
// with a provider owns the core manager and the two lists it shares with
// it (the feature's properties and the messages); its seven message
// properties are "CreateNewUiELem", "SynchronizeUi", "GripSelectionChanged",
// "EndAction", "HAlignmentModified", "HAlignmentReverted" and "CursorUpdate".
//
// Not here yet: making the handler kinds (they register in m_handlers), the
// input routing, the cursor, the style configuration and the journal file.

#include <Oriv_Json/Dom.h>

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace Platform::Properties {
class IPropertyBindingHandler;
class Property;
class PropertyList;
} // namespace Platform::Properties

namespace DesignGeometry {

class FeaturePropertyMgr;
class FeaturePropertyUiHandlerBase;
class IFeaturePropertyProvider;

class FeaturePropertyUiHandlerMgr : public QObject {
    Q_OBJECT

public:
    using Property = Platform::Properties::Property;
    using PropertyList = Platform::Properties::PropertyList;
    using CustomBindingHandlers =
        std::map<std::string, std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>>;

    // Without provider nothing is made: no core manager, lists or messages.
    // `selection`, when given, is the first grip selection.
    explicit FeaturePropertyUiHandlerMgr(std::shared_ptr<IFeaturePropertyProvider> provider = nullptr,
                                         std::shared_ptr<CustomBindingHandlers> custom = nullptr,
                                         const Dom* selection = nullptr);
    ~FeaturePropertyUiHandlerMgr() override;

    // With an empty list every handler's clearAll; otherwise the handlers of
    // the listed kinds, in list order (kinds without handler are skipped).
    void clearAll(std::vector<int> kinds);

    // A message property by name; null without message list.
    std::shared_ptr<Property> getProperty(const std::string& name) const;
    std::shared_ptr<PropertyList> propertyList() const { return m_properties; }
    std::shared_ptr<FeaturePropertyMgr> coreManager() const { return m_core; }

    // Requests to the core.
    void synchronize(const std::vector<Dom>& elements);
    void synchronize();
    void undo();
    virtual void suppress(bool on, const std::vector<std::string>& names);
    // Creates the UI of every property again.
    void forceResyncAll();
    void markDone(bool clearUi);
    bool isDone() const { return m_done; }

protected:
    void onCreateNewUiElemChanged(const Property* property, const Dom& value);
    void onSynchronizeUiChanged(const Property* property, const Dom& value);
    void onGripSelectionChanged(const Property* property, const Dom& value);
    void addNewUi(const std::shared_ptr<Property>& property);
    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property, int kind);
    void removeUi();

    // Handler kind (eHandlerType) -> handler.
    std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> m_handlers;

private:
    void fillMessages(const Dom* selection);

    std::shared_ptr<IFeaturePropertyProvider> m_provider;
    std::shared_ptr<CustomBindingHandlers> m_custom;
    std::shared_ptr<FeaturePropertyMgr> m_core;
    std::shared_ptr<PropertyList> m_properties;
    std::shared_ptr<PropertyList> m_messages;
    std::vector<std::string> m_suppressed;
    bool m_done = false;
};

} // namespace DesignGeometry
} // namespace kvon
