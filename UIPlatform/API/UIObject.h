#pragma once

// Base of every element of the UI object model: a property list with a name,
// a logical parent and a gui:// address ("gui://" + feature + "/" + names).
// Each object owns one implementation object, which holds that state.
// Users hold UI objects through std::shared_ptr; a parent link does not own.

#include <Oriv_Platform/Properties/PropertyList.h>
#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class UIObjectImpl;
}

namespace kvon::uiplatform::widget {

class UIObject : public kvon::Platform::Properties::PropertyList {
public:
    ~UIObject() override;

    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;

    // The object's children; only containers have any.
    virtual std::vector<std::shared_ptr<UIObject>> getChildObjects() const;
    // The type name, by convention the class name ("Layout", "UIContext").
    virtual std::string getType() const = 0;

    std::string getName() const;
    UIObject* getParent() const;
    // Does not add the object to the parent's children (containers do both).
    void setParent(UIObject* parent);

    // With `relative`, the part below the feature ("a/b" for gui://f/a/b).
    std::string getURI(bool relative = false) const;
    // Stores the address as given.
    void setURI(const std::string& uri);
    // Gives this object (when named and not yet addressed) and then every
    // child an address below its nearest addressed ancestor. A set address
    // is never changed here.
    void buildURI();
    // For gui://f/a/b: "f/a/b", "f/a" and "b". Untouched for other addresses.
    void evaluateURI(std::string* path, std::string* parentPath, std::string* name) const;

    // A name candidate made of a free text: "&" becomes "and", letters and
    // digits stay, every other byte becomes "_".
    static std::string SanitizeIdForUri(const std::string& text);

    // Raised once when destruction begins, with this object.
    signals::signal<void(UIObject*)> destroying;

protected:
    UIObject();
    explicit UIObject(std::unique_ptr<kvon::UIObjectImpl> impl);

    void setName(const std::string& name);
    kvon::UIObjectImpl* getImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<kvon::UIObjectImpl> m_impl;
};

} // namespace kvon::uiplatform::widget
