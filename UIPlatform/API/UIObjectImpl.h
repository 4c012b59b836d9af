#pragma once

// Implementation side of a UI object: its name, parent link and address.
// The public UIObject owns it; it points back to its owner and its parent
// without owning either.

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::widget {
class UIObject;
}

class UIObjectImpl {
public:
    // Raised by onWidgetValueChanged; a subscriber answers through the bool.
    using ValueChangedSignal = signals::signal<void(const std::string&, const kvon::Dom&, bool&)>;

    UIObjectImpl();
    virtual ~UIObjectImpl();

    UIObjectImpl(const UIObjectImpl&) = delete;
    UIObjectImpl& operator=(const UIObjectImpl&) = delete;

    const std::string& getName() const { return m_name; }
    // Accepted only when the whole name matches [a-z0-9_]+ (any case);
    // anything else, the empty name too, is ignored.
    void setName(const std::string& name);

    uiplatform::widget::UIObject* getParent() const { return m_parent; }
    // Follows the new parent's destruction so the link never dangles.
    void setParent(uiplatform::widget::UIObject* parent);

    const std::string& getURI() const { return m_uri; }
    virtual void setURI(const std::string& uri);

    void setOwner(uiplatform::widget::UIObject& owner) { m_owner = &owner; }

    ValueChangedSignal valueChanged;

    static bool IsValidName(const std::string& name);

protected:
    uiplatform::widget::UIObject* getOwner() const { return m_owner; }

    // Emits valueChanged; false when nobody answers.
    virtual bool onWidgetValueChanged(const std::string& name, const kvon::Dom& value);
    virtual void onParentDeleted() {}

private:
    uiplatform::widget::UIObject* m_parent = nullptr;
    std::string m_name;
    std::string m_uri;
    uiplatform::widget::UIObject* m_owner = nullptr;
    signals::connections m_parentSubscriptions;
};

} // namespace kvon
