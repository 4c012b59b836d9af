#pragma once

// The presentation-property components an edit gizmo shows for its
// selected elements and grips, grouped under the keys it was given them
// by. This system makes no such component yet: createUIComponents answers
// key 0 and keeps nothing, so the other operations act on what a caller or
// a later kind adds. Main thread.

#include <Oriv_DesignGeometryCore/IDesignGeometryConfigurator.h>

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace kvon {

class DrawToolBase;
class PresentationProperty;
class PresentatonPropertyUIComponent;

class DesignGeometryToolUIComponentsManager : public QObject {
    Q_OBJECT
public:
    using Component = std::shared_ptr<PresentatonPropertyUIComponent>;

    DesignGeometryToolUIComponentsManager();
    ~DesignGeometryToolUIComponentsManager() override;

    int createUIComponents(DrawToolBase* tool, const double anchor[3],
                           std::vector<std::shared_ptr<PresentationProperty>> properties);
    // The edit gizmo's groups of presentation values: this system makes no
    // component for them, so the group is 0 and removing one does nothing.
    int addPresentationComponents(DrawToolBase* tool, const double location[3],
                                  const std::vector<std::shared_ptr<PresentationProperty>>& properties,
                                  const IDesignGeometryConfigurator::OverrideInfo& overrides, bool flag);
    void removePresentationComponents(int group);
    // Releases the key's components; 1, also for a key never given.
    std::size_t removeUIComponents(int key);
    void clearUIComponents();
    void onComponentPropDeleted(const PresentatonPropertyUIComponent* component);

    // For the kinds that make components, and for tests.
    void addComponent(int key, const Component& component) { m_components[key].push_back(component); }
    const std::map<int, std::vector<Component>>& components() const { return m_components; }
    const std::vector<Component>& retiredComponents() const { return m_retired; }

public Q_SLOTS:
    // Annotations reformat their texts in the new units.
    virtual void onUserUnitChanged();

protected:
    void retireComponent(const PresentatonPropertyUIComponent* component);
    void focusNextMtb(const PresentatonPropertyUIComponent* component);

private:
    std::map<int, std::vector<Component>> m_components;
    std::vector<Component> m_retired;
};

} // namespace kvon
