#pragma once

// Binds the Qt controls of a movie to the bindings of a bindable UI: the
// control shows the binding's flags and follows each change of state; what
// the user does goes back into the binding as a change from the form (a
// click, an edit, a choice). State is applied with the control's signals
// blocked, so showing a value never reads as an edit. The connections end
// with the control or the binding, whichever goes first.
//
// Flags a control shows: value (text, checked state or chosen entry),
// tooltip, visible, enabled, editable (read-only for edits, enabled for
// buttons), propertyName (the text of the row's name label, the QLabel named
// after the binding + "_name"), "label" (a check box's text), "validator"
// ("numeric": numbers only), "textColor", "propertyNameTextColor",
// "propertyValueTextColor" (0: the palette's, else 0xRRGGBB), "textBold",
// "textItalic" and "textFontSize".
//
// Main thread only.

#include <QString>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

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
    // An edit the user finishes sets the value, as from the form, for `ui`.
    static void bindLineEdit(QLineEdit* edit, FlarexBinding* binding, FlarexBindableUI* ui);
    // The value as the checked state; a toggle sets it.
    static void bindCheckBox(QCheckBox* box, FlarexBinding* binding, FlarexBindableUI* ui);
    // The entries as items, the value as the current index.
    static void bindComboBox(QComboBox* box, FlarexValueBindingWithEnums* binding, FlarexBindableUI* ui);
    // A chooser showing the value's text (or the chosen entry), the entries
    // as its menu; entry i chooses i.
    static void bindEnumButton(QToolButton* button, FlarexValueBindingWithEnums* binding, FlarexBindableUI* ui);

    // Binds each control of `form` whose objectName names a binding that
    // `ui` resolves for `instance` (getBindingByName), by its kind. Returns
    // how many were bound.
    static int bindForm(QWidget* form, FlarexBindableUI* ui, const QVariant& instance);
};

} // namespace kvon
