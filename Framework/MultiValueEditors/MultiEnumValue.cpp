#include "MultiEnumValue.h"

#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <QLineEdit>

namespace kvon {

MultiEnumValue::MultiEnumValue(const QMap<int, QPair<QString, QIcon>>& items, ExtendedComboBox* box, QSize iconSize,
                               QObject* parent)
    : MultiValueEditableComboBox(box, parent)
{
    ctor(iconSize);
    reset(items);
}

MultiEnumValue::MultiEnumValue(const QMap<int, QString>& items, ExtendedComboBox* box, QObject* parent)
    : MultiValueEditableComboBox(box, parent)
{
    ctor(QSize());
    reset(items);
}

MultiEnumValue::MultiEnumValue(ExtendedComboBox* box, QObject* parent)
    : MultiValueEditableComboBox(box, parent)
{
    ctor(QSize());
}

MultiEnumValue::~MultiEnumValue() = default;

void MultiEnumValue::ctor(QSize iconSize)
{
    if (iconSize.isValid())
        m_box->setIconSize(iconSize);
    // The user picks but cannot type; the placeholders still show.
    if (QLineEdit* edit = m_box->lineEdit())
        edit->setReadOnly(true);
    connect(m_box, QOverload<int>::of(&QComboBox::activated), this, &MultiEnumValue::onEdited);
}

void MultiEnumValue::reset(const QMap<int, QPair<QString, QIcon>>& items)
{
    m_box->blockSignals(true);
    m_box->clear();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        m_box->addItem(it.value().second, it.value().first, it.key());
    m_box->blockSignals(false);
    reset();
}

void MultiEnumValue::reset(const QMap<int, QString>& items)
{
    m_box->blockSignals(true);
    m_box->clear();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        m_box->addItem(it.value(), it.key());
    m_box->blockSignals(false);
    reset();
}

void MultiEnumValue::reset()
{
    m_values.clear();
    m_box->blockSignals(true);
    if (QLineEdit* edit = m_box->lineEdit())
        SetEmpty(edit);
    m_box->blockSignals(false);
}

int MultiEnumValue::indexOf(int key) const
{
    // From the last item: with duplicate keys the highest index wins.
    for (int i = m_box->count() - 1; i >= 0; --i) {
        if (m_box->itemData(i, Qt::UserRole).toInt() == key)
            return i;
    }
    return -1;
}

void MultiEnumValue::set(int* value)
{
    m_box->blockSignals(true);
    if (m_values.empty()) {
        const int index = indexOf(*value);
        SetValue(m_box, index < 0 ? QString() : m_box->itemText(index));
    } else if (*value != *m_values.front()) {
        if (QLineEdit* edit = m_box->lineEdit())
            SetMultiValue(edit);
    }
    m_values.push_back(value);
    m_box->blockSignals(false);
}

void MultiEnumValue::onEdited(int index)
{
    if (index < 0 || m_values.empty())
        return;
    const int key = m_box->itemData(index, Qt::UserRole).toInt();
    bool changed = false;
    for (int* value : m_values) {
        if (*value != key) {
            *value = key;
            changed = true;
        }
    }
    if (changed)
        Q_EMIT modified();
}

} // namespace kvon
