/*
 * Ties Qt controls to bindings in both directions. bindForm matches controls to bindings by object
 * name and picks the bind function for the kind of control. That function hands the control to
 * flarexBinderFollow, which shows the flags already set and then follows stateChanged, passing
 * flags it does not handle itself to a lambda for that kind. Controls that take input also connect
 * their own signal to the binding, which stores the change and thereby updates other controls
 * bound to it.
 */
#include "FlarexControlBinder.h"

#include "FlarexBindableUI.h"
#include "FlarexBinding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace kvon {

namespace {

// Strings come out without quotes and null as empty text; other values use their JSON form, so the
// number 5 reads "5".
QString flarexBinderText(const Dom& value)
{
    if (value.isString())
        return QString::fromStdString(value.asString());
    if (value.isNull())
        return QString();
    return QString::fromStdString(value.ToJson());
}

// 0 (or no number): the palette's own colour. A style sheet above the
// control (the card's) would win over its palette: its own sheet wins over
// that one.
void flarexBinderColour(QWidget* control, const Dom& value)
{
    // Starting from the parent's palette rather than the control's own drops a colour set by an
    // earlier call.
    QPalette palette = control->parentWidget() ? control->parentWidget()->palette() : QPalette();
    const int64_t rgb = value.isNumber() ? value.asInt(0) : 0;
    QString sheet;
    // 0xFF0000 gives the sheet "color: #ff0000;". Numbers outside 1 to 0xFFFFFF leave the sheet
    // empty, which also clears an earlier one, so pure black (0) cannot be asked for.
    if (rgb > 0 && rgb <= 0xFFFFFF) {
        const QColor colour(QRgb(static_cast<unsigned>(rgb)));
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::ButtonText, colour);
        sheet = QStringLiteral("color: %1;").arg(colour.name());
    }
    control->setPalette(palette);
    control->setStyleSheet(sheet);
}

// The row's name label beside a control.
QLabel* flarexBinderNameLabel(QWidget* control)
{
    // The search covers everything below the control's direct parent: for "width" it looks for
    // "width_name" there. Callers must expect null, for a control without a parent or a row
    // without such a label.
    QWidget* form = control->parentWidget();
    return form ? form->findChild<QLabel*>(control->objectName() + QStringLiteral("_name")) : nullptr;
}

// The flags every control shows; `extra` handles the control's own.
template <typename Control, typename Extra>
void flarexBinderFollow(Control* control, FlarexBinding* binding, Extra extra)
{
    const QPointer<Control> guarded(control);
    // One function serves both the first display and later changes, so both treat a flag alike. It
    // owns its copy of `extra`, since the signal calls it long after the bind function has
    // returned.
    auto apply = [guarded, extra](const std::string& flag, const Dom& value) {
        if (!guarded)
            return;
        // Lasts until the function returns, so it covers `extra` too. Without it, setChecked would
        // emit toggled and come back as a user's change.
        const QSignalBlocker quiet(guarded.data());
        if (flag == FlarexBindingFlags::Tooltip) {
            guarded->setToolTip(flarexBinderText(value));
        } else if (flag == FlarexBindingFlags::Visible) {
            guarded->setVisible(value.asBool(true));
            if (QLabel* name = flarexBinderNameLabel(guarded.data()))
                name->setVisible(value.asBool(true));
        } else if (flag == FlarexBindingFlags::Enabled) {
            guarded->setEnabled(value.asBool(true));
        } else if (flag == FlarexBindingFlags::PropertyName) {
            if (QLabel* name = flarexBinderNameLabel(guarded.data()))
                name->setText(flarexBinderText(value));
        } else if (flag == "textColor" || flag == "propertyValueTextColor") {
            // Both names colour the control itself, so when a binding sets both, the one applied
            // last wins.
            flarexBinderColour(guarded.data(), value);
        } else if (flag == "propertyNameTextColor") {
            if (QLabel* name = flarexBinderNameLabel(guarded.data()))
                flarexBinderColour(name, value);
        } else if (flag == "textBold" || flag == "textItalic" || flag == "textFontSize") {
            // Changes one attribute of the current font and keeps the others. A size that is not a
            // positive number is ignored, as setPointSizeF needs one above zero.
            QFont font = guarded->font();
            if (flag == "textBold")
                font.setBold(value.asBool(false));
            else if (flag == "textItalic")
                font.setItalic(value.asBool(false));
            else if (value.isNumber() && value.asDouble(0.0) > 0.0)
                font.setPointSizeF(value.asDouble(0.0));
            guarded->setFont(font);
        } else {
            // Reached only by flags not named above: a control's lambda never sees tooltip,
            // visible, enabled, propertyName or the text styles.
            extra(guarded.data(), flag, value);
        }
    };
    // Replays the flags in the order first set. A choice binding has its entries before its value,
    // and a combo box needs that: an index set while it is empty would be lost. The local keeps
    // the object alive throughout the loop.
    const Dom flags = binding->toDom();
    for (const auto& member : flags.objects())
        apply(member.first, member.second);
    // With the control as context object, Qt drops the connection when either side is destroyed.
    QObject::connect(binding, &FlarexBinding::stateChanged, control, apply);
}

} // namespace

void FlarexControlBinder::bindButton(QAbstractButton* button, FlarexBinding* binding)
{
    if (!button || !binding)
        return;
    // A binding without a value (a link, a command) leaves the form's own text.
    flarexBinderFollow(button, binding, [](QAbstractButton* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexBindingFlags::Value && !value.isNull())
            control->setText(flarexBinderText(value));
        else if (flag == FlarexBindingFlags::Editable)
            control->setEnabled(value.asBool(true));
    });
    // A click only raises the binding's clicked signal; it changes no flag.
    QObject::connect(button, &QAbstractButton::clicked, binding, &FlarexBinding::click);
}

void FlarexControlBinder::bindLabel(QLabel* label, FlarexBinding* binding)
{
    if (!label || !binding)
        return;
    // Labels take no input, so nothing is connected back, and the editable flag has no effect on
    // them.
    flarexBinderFollow(label, binding, [](QLabel* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexBindingFlags::Value && !value.isNull())
            control->setText(flarexBinderText(value));
    });
}

void FlarexControlBinder::bindLineEdit(QLineEdit* edit, FlarexBinding* binding, FlarexBindableUI* ui)
{
    if (!edit || !binding)
        return;
    flarexBinderFollow(edit, binding, [](QLineEdit* control, const std::string& flag, const Dom& value) {
        // Setting equal text again would move the cursor to the end and clear the undo history,
        // and an edit just stored comes back here through stateChanged.
        if (flag == FlarexBindingFlags::Value && control->text() != flarexBinderText(value)) {
            control->setText(flarexBinderText(value));
        } else if (flag == FlarexBindingFlags::Editable) {
            control->setReadOnly(!value.asBool(true));
        } else if (flag == "validator") {
            // The control is the validator's parent and deletes it. While one is set, text it does
            // not accept raises no editingFinished, so such text does not reach the binding.
            if (value.isString() && value.asString() == "numeric")
                control->setValidator(new QDoubleValidator(control));
            else
                control->setValidator(nullptr);
        }
    });
    const QPointer<QLineEdit> guarded(edit);
    // Also fires when the field loses focus untouched; setValueAt drops the call if the binding
    // already holds that text. The value is stored as a string even with the numeric validator:
    // typing 12 stores "12".
    QObject::connect(edit, &QLineEdit::editingFinished, binding, [guarded, binding, ui] {
        // A read-only field can still take and lose focus, which must not count as an edit.
        if (guarded && !guarded->isReadOnly())
            binding->setValueAt(FlarexBindingFlags::Value, Dom(guarded->text().toStdString()), ui, true);
    });
}

void FlarexControlBinder::bindCheckBox(QCheckBox* box, FlarexBinding* binding, FlarexBindableUI* ui)
{
    if (!box || !binding)
        return;
    flarexBinderFollow(box, binding, [](QCheckBox* control, const std::string& flag, const Dom& value) {
        // Accepts numbers as well as booleans: 0 is unchecked and any other number checked. A
        // user's toggle stores a boolean in its place.
        if (flag == FlarexBindingFlags::Value)
            control->setChecked(value.isNumber() ? value.asInt(0) != 0 : value.asBool(false));
        else if (flag == "label")
            control->setText(flarexBinderText(value));
        else if (flag == FlarexBindingFlags::Editable)
            control->setEnabled(value.asBool(true));
    });
    // toggled also fires for changes made by code, so this relies on the signals being blocked
    // while state is applied.
    QObject::connect(box, &QCheckBox::toggled, binding, [binding, ui](bool checked) {
        binding->setValueAt(FlarexBindingFlags::Value, Dom(checked), ui, true);
    });
}

void FlarexControlBinder::bindComboBox(QComboBox* box, FlarexValueBindingWithEnums* binding, FlarexBindableUI* ui)
{
    if (!box || !binding)
        return;
    flarexBinderFollow(box, binding, [](QComboBox* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexValueBindingWithEnums::Enums) {
            control->clear();
            for (const Dom& entry : value.array())
                control->addItem(flarexBinderText(entry));
        } else if (flag == FlarexBindingFlags::Value) {
            // A title has no matching item, so the box shows no choice for it.
            control->setCurrentIndex(value.isNumber() ? static_cast<int>(value.asInt(-1)) : -1);
        } else if (flag == FlarexBindingFlags::Editable) {
            control->setEnabled(value.asBool(true));
        }
    });
    // activated reports only the user's choices, unlike currentIndexChanged. It fires for the
    // current entry as well, which setValueAt drops as unchanged.
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), binding, [binding, ui](int index) {
        binding->setValueAt(FlarexBindingFlags::Value, Dom(index), ui, true);
    });
}

void FlarexControlBinder::bindEnumButton(QToolButton* button, FlarexValueBindingWithEnums* binding,
                                         FlarexBindableUI* ui)
{
    if (!button || !binding)
        return;
    auto* menu = new QMenu(button);
    // DelayedPopup is the default of QToolButton, so a form that set no mode gets a menu that
    // opens at once; another mode is kept.
    button->setMenu(menu);
    // A chooser with a button of its own (MenuButtonPopup) clicks the binding.
    if (button->popupMode() == QToolButton::DelayedPopup)
        button->setPopupMode(QToolButton::InstantPopup);
    QObject::connect(button, &QToolButton::clicked, binding, &FlarexBinding::click);
    // The menu actions are connected with the button as context, so they can outlive the binding;
    // the guarded pointer makes them do nothing then.
    const QPointer<FlarexValueBindingWithEnums> source(binding);
    // Reads value and entries from the binding, not from the signal, because the title depends on
    // both. With entries "A" and "B", value 1 shows "B", the text "Pick" shows itself and -1 shows
    // nothing.
    const auto showTitle = [source, menu](QToolButton* control) {
        if (!source)
            return;
        const Dom& value = source->valueAt(FlarexBindingFlags::Value);
        const int index = source->index();
        control->setText(value.isString() ? flarexBinderText(value)
                         : index >= 0     ? flarexBinderText(source->enums()[static_cast<size_t>(index)])
                                          : QString());
        // Nothing to show and nothing to choose: no empty button.
        const bool empty = control->text().isEmpty() && menu->isEmpty();
        // The visible flag counts here too, or a new value would bring back a button the binding
        // hides.
        control->setVisible(!empty && source->valueAt(FlarexBindingFlags::Visible).asBool(true));
    };
    flarexBinderFollow(button, binding,
                       [menu, source, ui, showTitle](QToolButton* control, const std::string& flag, const Dom& value) {
                           if (flag == FlarexValueBindingWithEnums::Enums) {
                               // Clearing deletes the old actions and with them their connections,
                               // so no earlier index can still be chosen.
                               menu->clear();
                               int index = 0;
                               for (const Dom& entry : value.array()) {
                                   QAction* action = menu->addAction(flarexBinderText(entry));
                                   // The index is captured by value, giving each action its own
                                   // position. setValueAt still checks it against the current
                                   // entries.
                                   QObject::connect(action, &QAction::triggered, control, [source, ui, index] {
                                       if (source)
                                           source->setValueAt(FlarexBindingFlags::Value, Dom(index), ui, true);
                                   });
                                   ++index;
                               }
                               // Must follow the filling of the menu, because showTitle asks
                               // whether the menu is empty.
                               showTitle(control);
                           } else if (flag == FlarexBindingFlags::Value) {
                               showTitle(control);
                           } else if (flag == FlarexBindingFlags::Editable) {
                               control->setEnabled(value.asBool(true));
                           }
                       });
}

int FlarexControlBinder::bindForm(QWidget* form, FlarexBindableUI* ui, const QVariant& instance)
{
    if (!form || !ui)
        return 0;
    int bound = 0;
    // The search is recursive, so controls inside nested containers are bound too.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        FlarexBinding* binding = ui->getBindingByName(name.toStdString(), instance);
        if (!binding)
            continue;
        // Null for a plain binding. A combo box is then skipped and not counted, while a tool
        // button falls through to bindButton. Check boxes and tool buttons are tested before
        // QAbstractButton because both derive from it and would match there.
        auto* choice = qobject_cast<FlarexValueBindingWithEnums*>(binding);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            bindLineEdit(edit, binding, ui);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            bindCheckBox(box, binding, ui);
        else if (auto* combo = qobject_cast<QComboBox*>(control); combo && choice)
            bindComboBox(combo, choice, ui);
        else if (auto* chooser = qobject_cast<QToolButton*>(control); chooser && choice)
            bindEnumButton(chooser, choice, ui);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            bindButton(button, binding);
        else if (auto* label = qobject_cast<QLabel*>(control))
            bindLabel(label, binding);
        else
            continue;
        // Counts controls, not bindings: two controls with the same name add two.
        ++bound;
    }
    return bound;
}

} // namespace kvon
