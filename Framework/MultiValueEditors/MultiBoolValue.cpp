#include "MultiBoolValue.h"

#include <QCheckBox>

namespace kvon {

MultiBoolValue::MultiBoolValue(QCheckBox* box, QObject* parent)
    : MultiValueBase(parent)
    , m_box(box)
{
    m_box->setTristate(false);
    connect(m_box, &QCheckBox::stateChanged, this, &MultiBoolValue::onStateChanged);
}

MultiBoolValue::~MultiBoolValue() = default;

void MultiBoolValue::reset()
{
    m_values.clear();
    m_box->blockSignals(true);
    m_box->setTristate(false);
    m_box->setChecked(false);
    m_box->blockSignals(false);
}

void MultiBoolValue::set(bool* value)
{
    m_box->blockSignals(true);
    if (m_values.empty())
        m_box->setChecked(*value);
    else if (*value != *m_values.front())
        m_box->setCheckState(Qt::PartiallyChecked);
    m_values.push_back(value);
    m_box->blockSignals(false);
}

void MultiBoolValue::onStateChanged()
{
    m_box->setTristate(false);
    const bool checked = m_box->isChecked();
    bool changed = false;
    for (bool* value : m_values) {
        if (*value != checked) {
            *value = checked;
            changed = true;
        }
    }
    if (changed)
        Q_EMIT modified();
}

} // namespace kvon
