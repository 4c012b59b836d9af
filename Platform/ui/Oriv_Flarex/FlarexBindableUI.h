#pragma once

// A UI of the canvas that a movie shows: a command dispatcher that the movie
// sends commands to (through the application command
// "ID_BindableUI_CmdThroat", routed by FlarexBindableUIManager) and a set of
// named bindings whose flags the movie's controls show. The uid is how the
// movie addresses the UI; one made on a gizmo gets a new uid of the form
// "ui-<n>", unique in the process.
//
// Main thread only (the dispatcher itself takes commands on any thread).

#include <Oriv_Platform/Services/CmdDispatch.h>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class FlarexBinding;
class FlashGizmo;

class FlarexBindableUI : public QObject, public CmdDispatch {
    Q_OBJECT

public:
    // On the gizmo whose movie shows the UI (may be null: shown nowhere).
    explicit FlarexBindableUI(FlashGizmo* gizmo);
    // With a uid given by the caller, on no gizmo.
    explicit FlarexBindableUI(std::wstring uid);
    ~FlarexBindableUI() override;

    const std::wstring& uid() const;
    FlashGizmo* gizmo() const { return m_gizmo; }

    // Adds the binding under its name; false for null or a name taken.
    bool addBinding(const std::shared_ptr<FlarexBinding>& binding);
    // Null when there is none of that name.
    FlarexBinding* binding(const std::string& name) const;
    // In the order added.
    std::vector<std::shared_ptr<FlarexBinding>> bindings() const;

    // Lets the UI refresh its bindings (updateBindingStates), then tells the
    // movie's controls to show every binding again (bindingsSynced).
    virtual void syncUI();
    // Where a UI brings its bindings up to date; nothing here.
    virtual void updateBindingStates();
    // The binding the movie names; `instance` tells apart several showings
    // of one UI and is not used here. Null when there is none.
    virtual FlarexBinding* getBindingByName(const std::string& name, const QVariant& instance = QVariant());

Q_SIGNALS:
    void bindingsSynced();

private:
    const std::wstring m_uid;
    FlashGizmo* m_gizmo = nullptr;
    std::vector<std::shared_ptr<FlarexBinding>> m_bindings;
    std::map<std::string, std::shared_ptr<FlarexBinding>> m_byName;
};

} // namespace kvon
