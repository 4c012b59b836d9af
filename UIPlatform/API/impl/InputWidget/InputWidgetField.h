#pragma once

// One cell of an input window: its widgets (usually editable texts), the
// validation state on its status strip ("marker") and an optional lock
// ("lockable", "locked") that marks the value as fixed by the user.

#include <UIPlatform/API/ContainerWidget.h>

#include <memory>
#include <string>

namespace kvon {
class InputWidgetFieldImpl;
}

namespace kvon::uiplatform::inputwidget {

class InputWidgetField : public widget::ContainerWidget {
public:
    explicit InputWidgetField(const std::shared_ptr<widget::Widget>& widget = nullptr,
                              const std::string& name = std::string(),
                              const std::wstring& styleSheet = std::wstring());
    ~InputWidgetField() override;

    std::string getType() const override;

    void addWidget(const std::shared_ptr<widget::Widget>& widget);
    void removeWidget(const std::shared_ptr<widget::Widget>& widget);
    bool contains(const std::shared_ptr<widget::Widget>& widget) const;
    bool setLockable(bool lockable);
    bool getLockable() const;
    std::shared_ptr<Property> lockable() const;
    bool setLocked(bool locked);
    bool getLocked() const;
    std::shared_ptr<Property> locked() const;

    // Set the flag to say that Return was handled here.
    signals::signal<void(bool&)> returnPressed;

    kvon::InputWidgetFieldImpl* getImpl() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::inputwidget
