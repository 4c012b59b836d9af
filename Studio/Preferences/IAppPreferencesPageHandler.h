#pragma once

// What the application options dialog asks of each of its pages. A page is a
// QWidget first and this interface second; Q_INTERFACES on the page makes
// qobject_cast<kvon::IAppPreferencesPageHandler*> find it.

#include <QObject>
#include <QString>

namespace kvon {

class IAppPreferencesPageHandler {
public:
    virtual ~IAppPreferencesPageHandler() = default;

    // False keeps the dialog open; the page may leave a text for the user.
    virtual bool validate(QString& message) = 0;
    // Stores the controls' values; true on success.
    virtual bool apply() = 0;
    // Fills the controls from the stored values; may run more than once.
    virtual void load() = 0;
    // Sets the controls to their defaults; stores nothing.
    virtual void restoreDefaults() = 0;
    // Undoes what the page did while the dialog was open.
    virtual void cancel() {}
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::IAppPreferencesPageHandler, "kvon::IAppPreferencesPageHandler")
