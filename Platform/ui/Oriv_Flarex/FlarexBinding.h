#pragma once

// Named values a bindable UI shares with its movie. A binding holds flags
// (value, tooltip, editable, visible, enabled, property name and any other
// name a form reads), each a Dom. Every change of a flag raises
// stateChanged, which the controls bound to it follow (FlarexControlBinder);
// a change the user made in a form raises valueChanged as well, which is
// what the owner of the UI acts on. The user clicking a bound control raises
// clicked.
//
// Main thread only.

#include <Oriv_Json/Dom.h>

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace kvon {

class FlarexBindableUI;

// The flag names of a binding.
struct FlarexBindingFlags {
    static constexpr const char* Value = "value";
    static constexpr const char* Tooltip = "tooltip";
    static constexpr const char* Editable = "editable";
    static constexpr const char* Visible = "visible";
    static constexpr const char* Enabled = "enabled";
    static constexpr const char* PropertyName = "propertyName";
};

class FlarexBinding : public QObject {
    Q_OBJECT

public:
    explicit FlarexBinding(const std::string& name);
    ~FlarexBinding() override;

    const std::string& name() const { return m_name; }

    // Sets one flag as shown by `ui` (may be null). `fromMovie`: the user
    // made the change in a form. False when the flag held that value already.
    virtual bool setValueAt(const std::string& flag, const Dom& value, FlarexBindableUI* ui, bool fromMovie);
    // Null for a flag never set.
    const Dom& valueAt(const std::string& flag) const;
    // Every flag set, as an object in the order first set.
    Dom toDom() const;

    // The movie's user clicked a control bound to this binding.
    void click();

Q_SIGNALS:
    void clicked();
    // A change the user made.
    void valueChanged(const std::string& flag, const kvon::Dom& value);
    // Every change, whoever made it.
    void stateChanged(const std::string& flag, const kvon::Dom& value);

private:
    std::string m_name;
    std::vector<std::string> m_order;
    std::map<std::string, Dom> m_flags;
};

// A binding with one value.
class FlarexSimpleValueBinding : public FlarexBinding {
    Q_OBJECT

public:
    FlarexSimpleValueBinding(const std::string& name, const Dom& value);
    ~FlarexSimpleValueBinding() override;

    bool setValue(const Dom& value, FlarexBindableUI* ui, bool fromMovie);
    const Dom& value() const;
};

// A choice among entries: the flag "enums" holds the entries, the value the
// index of the chosen one (-1: none) or a text the chooser shows as its
// title. A choice from a form must be the index of an entry.
class FlarexValueBindingWithEnums : public FlarexBinding {
    Q_OBJECT

public:
    static constexpr const char* Enums = "enums";

    FlarexValueBindingWithEnums(const std::string& name, const Dom& entries);
    ~FlarexValueBindingWithEnums() override;

    // Replaces the entries; a chosen index past the new end becomes -1.
    void setEnums(const Dom& entries, FlarexBindableUI* ui);
    const Dom& enums() const;
    // An index outside the entries is refused (false), and from a form
    // anything but the index of an entry.
    bool setValueAt(const std::string& flag, const Dom& value, FlarexBindableUI* ui, bool fromMovie) override;
    // -1 when nothing is chosen or the value is a title.
    int index() const;
};

} // namespace kvon
