#pragma once

// A widget that holds other widgets (panels, sections, rows, dialogs ...).
// It owns its children jointly through shared pointers, gives them their
// parent link, passes layout changes up and down, and rolls the validation
// state of its inputs up into its "marker" property:
// 0 none, 1 edits, 2 pending, 3 warnings, 4 errors (4 is the worst).

#include <UIPlatform/API/Widget.h>

#include <Oriv_Platform/Properties/IValidator.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {
class ContainerWidgetImpl;
}

namespace kvon::uiplatform::widget {

class ContainerWidget : public Widget {
public:
    using WidgetPtr = std::shared_ptr<Widget>;

    ~ContainerWidget() override;

    std::vector<std::shared_ptr<UIObject>> getChildObjects() const override;

    // With `recursive`, each child container's children follow the direct
    // children, in order.
    std::vector<WidgetPtr> getChildren(bool recursive = false) const;
    WidgetPtr getLastChild() const;
    bool hasChildren() const;
    void clear();

    int getMarker() const;
    bool setMarker(int marker);
    // The marker after an edit in one of the inputs; false when the edited
    // input is in error.
    bool resetMarker(kvon::Platform::Properties::IValidator::State state);
    std::shared_ptr<Property> marker() const;

    void evaluateAllMarkers(bool revalidate);
    void clearAllMarkers();
    // The input to point the user at: the focused one, else the hovered one,
    // else the first invalid one.
    WidgetPtr getInvalidInputWidget() const;
    void displayHints();

    virtual void addSpacer();
    virtual void removeAllSpacers();

protected:
    explicit ContainerWidget(std::unique_ptr<kvon::ContainerWidgetImpl> impl);

    void addChild(const WidgetPtr& child);
    void addChildren(const std::vector<WidgetPtr>& children);
    void insertChild(int index, const WidgetPtr& child);
    void insertChildren(int index, const std::vector<WidgetPtr>& children);
    void removeChild(const WidgetPtr& child);
    void removeChildren(const std::vector<WidgetPtr>& children);

    void handlePropertyValueChanged(const Property* property, const kvon::Dom& value) override;

    kvon::ContainerWidgetImpl* getImpl() const;

private:
    void onChildMarkerChanged();
    // Runs `action` on each child container; false when there is none.
    bool forEachChildContainer(const std::function<void(ContainerWidget&)>& action) const;
    // Adds without update(): the callers decide about suspending painting.
    void appendChildren(const std::vector<WidgetPtr>& children);
    void detachChildren(const std::vector<WidgetPtr>& children);
    void childrenChanged();

    std::shared_ptr<Property> m_marker;
    signals::connections m_ownSubscriptions;
};

} // namespace kvon::uiplatform::widget
