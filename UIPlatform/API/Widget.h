#pragma once

// A UI object that shows on screen. Its implementation (a WidgetImpl) holds
// the Qt widget; Widget ties the named properties to it: a property made
// with createProperty is pushed into the Qt widget on every change
// (setWidgetValue), and a value the user enters comes back through
// onWidgetValueChanged, is validated and marks the enclosing container.

#include <UIPlatform/API/UIObject.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class QWidget;

namespace kvon {
class WidgetImpl;
}

namespace kvon::uiplatform::service {
class Command;
}

namespace kvon::uiplatform::widget {

class Widget : public UIObject {
public:
    using Property = kvon::Platform::Properties::Property;
    using Factory = std::function<Widget*()>;

    ~Widget() override;

    QWidget* getQWidget() const;

    virtual bool getVisible() const;
    // Explicitly hidden by the program.
    virtual bool isHidden() const;
    virtual Vec<2, int> getPosition() const;
    // Global screen coordinates; the empty box without a Qt widget.
    virtual BBox<2, int> getBounds() const;
    virtual std::string getToolTip() const;
    virtual bool setToolTip(const std::string& text);
    // The property whose validation marks the enclosing container.
    virtual std::shared_ptr<Property> value() const;
    // A value the user entered; true when the property accepted it.
    virtual bool onWidgetValueChanged(const std::string& name, const kvon::Dom& value);
    // Runs `function` with painting suspended; nested calls leave the
    // suspension to the outermost one.
    virtual void update(const std::function<void()>& function, bool adjustSize);
    virtual bool bind(service::Command& command);
    virtual bool unbind(service::Command& command);
    virtual const std::wstring& getStyleSheetFileName() const;
    virtual const std::wstring& getConfigStyleSheetFileName() const;

    bool hasFocus() const;
    bool isHovered() const;
    void setVisible(bool visible);
    void setToolTipPositionRelativeToMouse(bool relativeToMouse);
    void setStyleSheetFileName(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    void setStyleSheetProperty(const std::string& name, bool value, bool recursive);
    void repolish();
    void setObjectName(const std::string& name);
    void enableTransientScrollbar();
    void onParentLayoutChanged();

    std::shared_ptr<Property> createProperty(const std::string& name, const kvon::Dom& initial, Property::Access access);
    std::shared_ptr<Property> createProperty(const std::string& name, Property::Access access);

    signals::signal<void()>& layoutChanged();
    signals::signal<void(bool)>& explicitVisibilityChanged();

    // Raised after a property change was pushed into the Qt widget.
    signals::signal<void(const std::string&, const kvon::Dom&)> propertyChanged;

    // The class-name registry: the key of a type is the text after the last
    // "::" of its qualified name. The first registration of a key wins.
    static bool RegisterClassName(const std::type_info& type, Factory factory);
    // A new widget (owned by the caller), or null for an unknown name.
    static Widget* Create(const char* className);
    static std::vector<std::string> GetWidgetClassNames();
    static bool IsClassNameRegistered(const char* className);

protected:
    Widget();
    explicit Widget(std::unique_ptr<kvon::WidgetImpl> impl);

    virtual void setWidgetValue(const std::string& name, const kvon::Dom& value);
    virtual void connectProperty(const std::shared_ptr<Property>& property);
    virtual void handlePropertyValueChanged(const Property* property, const kvon::Dom& value);

    // Serves a "tooltip" property; false for any other name.
    bool _setToolTipValue(const std::string& name, const kvon::Dom& value);
    // The last fallback of a control's setWidgetValue.
    void propertyNotImplemented(const std::string& name);

    // bind/unbind of a control with a "clicked" property: the command's
    // enabled state (and, given `checked`, its toggled state) drives the
    // control, and a click triggers the command.
    bool bindClickToCommand(service::Command& command, const std::shared_ptr<Property>& enabled,
                            const std::shared_ptr<Property>& checked = nullptr);
    bool unbindClickFromCommand(service::Command& command, const std::shared_ptr<Property>& enabled,
                                const std::shared_ptr<Property>& checked = nullptr);

    kvon::WidgetImpl* getImpl() const;

private:
    static Widget* Create(const std::type_info& type);
    static bool GetWidgetClassName(const std::type_info& type, std::string& className);

    signals::connections m_propertySubscriptions;
};

} // namespace kvon::uiplatform::widget
