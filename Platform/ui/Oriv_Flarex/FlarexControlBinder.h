#pragma once

// Binds the Qt controls of a movie to the bindings of a bindable UI: the
// control shows the binding's flags (value as text or choice, tooltip,
// visible, enabled, editable) and follows each change; what the movie's user
// does goes back into the binding (a click, an edit, a choice). The
// connections end with the control or the binding, whichever goes first.
//
// Main thread only.

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kvon {

class FlarexBindableUI;
class FlarexBinding;
class FlarexValueBindingWithEnums;

class FlarexControlBinder {
public:
    FlarexControlBinder() = delete;

    // Text from the value; a click clicks the binding.
    static void bindButton(QAbstractButton* button, FlarexBinding* binding);
    static void bindLabel(QLabel* label, FlarexBinding* binding);
    // An edit the user finishes sets the value, as from the movie, for `ui`.
    static void bindLineEdit(QLineEdit* edit, FlarexBinding* binding, FlarexBindableUI* ui);
    // The entries as items, the value as the current index.
    static void bindComboBox(QComboBox* box, FlarexValueBindingWithEnums* binding, FlarexBindableUI* ui);
};

} // namespace kvon
