#include "FlarexControlBinder.h"

#include "FlarexBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace kvon {

namespace {

QString flarexBinderText(const Dom& value)
{
    if (value.isString())
        return QString::fromStdString(value.asString());
    if (value.isNull())
        return QString();
    return QString::fromStdString(value.ToJson());
}

// The flags every control shows; `extra` handles the control's own.
template <typename Control, typename Extra>
void flarexBinderFollow(Control* control, FlarexBinding* binding, Extra extra)
{
    const QPointer<Control> guarded(control);
    auto apply = [guarded, extra](const std::string& flag, const Dom& value) {
        if (!guarded)
            return;
        if (flag == FlarexBindingFlags::Tooltip)
            guarded->setToolTip(flarexBinderText(value));
        else if (flag == FlarexBindingFlags::Visible)
            guarded->setVisible(value.asBool(true));
        else if (flag == FlarexBindingFlags::Enabled)
            guarded->setEnabled(value.asBool(true));
        else
            extra(guarded.data(), flag, value);
    };
    const Dom flags = binding->toDom();
    for (const auto& member : flags.objects())
        apply(member.first, member.second);
    QObject::connect(binding, &FlarexBinding::valueChanged, control, apply);
}

} // namespace

void FlarexControlBinder::bindButton(QAbstractButton* button, FlarexBinding* binding)
{
    if (!button || !binding)
        return;
    flarexBinderFollow(button, binding, [](QAbstractButton* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexBindingFlags::Value)
            control->setText(flarexBinderText(value));
    });
    QObject::connect(button, &QAbstractButton::clicked, binding, &FlarexBinding::click);
}

void FlarexControlBinder::bindLabel(QLabel* label, FlarexBinding* binding)
{
    if (!label || !binding)
        return;
    flarexBinderFollow(label, binding, [](QLabel* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexBindingFlags::Value)
            control->setText(flarexBinderText(value));
    });
}

void FlarexControlBinder::bindLineEdit(QLineEdit* edit, FlarexBinding* binding, FlarexBindableUI* ui)
{
    if (!edit || !binding)
        return;
    flarexBinderFollow(edit, binding, [](QLineEdit* control, const std::string& flag, const Dom& value) {
        if (flag == FlarexBindingFlags::Value && control->text() != flarexBinderText(value))
            control->setText(flarexBinderText(value));
        else if (flag == FlarexBindingFlags::Editable)
            control->setReadOnly(!value.asBool(true));
    });
    const QPointer<QLineEdit> guarded(edit);
    QObject::connect(edit, &QLineEdit::editingFinished, binding, [guarded, binding, ui] {
        if (guarded)
            binding->setValueAt(FlarexBindingFlags::Value, Dom(guarded->text().toStdString()), ui, true);
    });
}

void FlarexControlBinder::bindComboBox(QComboBox* box, FlarexValueBindingWithEnums* binding, FlarexBindableUI* ui)
{
    if (!box || !binding)
        return;
    flarexBinderFollow(box, binding, [](QComboBox* control, const std::string& flag, const Dom& value) {
        const QSignalBlocker quiet(control);
        if (flag == FlarexValueBindingWithEnums::Enums) {
            control->clear();
            for (const Dom& entry : value.array())
                control->addItem(flarexBinderText(entry));
        } else if (flag == FlarexBindingFlags::Value) {
            control->setCurrentIndex(static_cast<int>(value.asInt(-1)));
        } else if (flag == FlarexBindingFlags::Editable) {
            control->setEnabled(value.asBool(true));
        }
    });
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), binding, [binding, ui](int index) {
        binding->setValueAt(FlarexBindingFlags::Value, Dom(index), ui, true);
    });
}

} // namespace kvon
