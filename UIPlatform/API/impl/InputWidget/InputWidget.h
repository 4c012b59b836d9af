#pragma once

// The small floating window in which a tool takes typed values next to the
// cursor: a row of fields. It is hidden until "visible" becomes true; with
// "avoidMovedOverCursor" it steps off the mouse cursor after every move.

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <string>

namespace kvon {
class InputWidgetImpl;
}
namespace kvon::uiplatform::widget {
class UIContext;
}

namespace kvon::uiplatform::inputwidget {

class InputWidgetField;

class InputWidget : public widget::ContainerWidget {
public:
    InputWidget(widget::UIContext* context, const std::string& name,
                const std::wstring& styleSheet = std::wstring());
    ~InputWidget() override;

    std::string getType() const override;
    bool getVisible() const override;

    void addField(const std::shared_ptr<InputWidgetField>& field);
    std::shared_ptr<InputWidgetField> addWidget(const std::shared_ptr<widget::Widget>& widget);
    void removeField(const std::shared_ptr<InputWidgetField>& field);
    void removeWidget(const std::shared_ptr<widget::Widget>& widget);

    virtual void show(const Vec<2, int>& position);
    virtual void show();
    virtual void hide();
    virtual void setPosition(const Vec<2, int>& position);
    virtual void setPosition(int x, int y);

    bool setVisible(bool visible);
    std::shared_ptr<Property> visible() const;
    bool setAvoidMovedOverCursor(bool avoid);
    bool getAvoidMovedOverCursor() const;
    std::shared_ptr<Property> avoidMovedOverCursor() const;
    void activateWindow();
    bool isActiveWindow() const;

    signals::signal<void(bool)> activeWindowChanged;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::InputWidgetImpl* getImpl() const;

private:
    signals::connection m_activation;
};

} // namespace kvon::uiplatform::inputwidget
