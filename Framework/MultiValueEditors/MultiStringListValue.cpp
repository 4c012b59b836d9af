/*
 * Offers in a combo box the labels that all added records allow, and writes the value behind the
 * chosen label into those records. Each set() narrows the validator's set, refills the list from
 * it and decides afresh what to show. The same set then decides in onEdited() which texts count as
 * a choice, so list, validator and writing agree.
 */
#include "MultiStringListValue.h"

#include "InSetValidator.h"

#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <QCompleter>
#include <QLineEdit>

#include <algorithm>

namespace kvon {

MultiStringListValue::MultiStringListValue(ExtendedComboBox* box, QObject* parent,
                                           const QMap<std::wstring, QString>& labels)
    : MultiValueEditableComboBox(box, parent)
    , m_labels(labels)
    , m_validator(new InSetValidator(this))
{
    if (QLineEdit* edit = m_box->lineEdit())
        edit->setValidator(m_validator);
    if (QCompleter* completer = m_box->completer())
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    connect(m_box, &QComboBox::editTextChanged, this, &MultiStringListValue::onEdited);
}

MultiStringListValue::~MultiStringListValue() = default;

void MultiStringListValue::reset()
{
    m_values.clear();
    m_validator->m_set.clear();
    m_box->blockSignals(true);
    if (QLineEdit* edit = m_box->lineEdit())
        SetEmpty(edit);
    m_box->clear();
    m_box->blockSignals(false);
}

void MultiStringListValue::set(std::wstring* value, const std::set<std::wstring>& choices)
{
    // Refilling changes the edit text; an editTextChanged let through here would run onEdited()
    // and could write a passing text into the records.
    m_box->blockSignals(true);

    QSet<QString> allowed;
    for (const std::wstring& choice : choices) {
        const auto found = m_labels.constFind(choice);
        if (found != m_labels.constEnd())
            allowed.insert(found.value());
    }
    if (!m_labels.contains(*value))
        m_labels.insert(*value, QString());
    const QString label = m_labels.value(*value);

    // An empty m_values marks the first record, so the push comes last. Labels {A, B, C} followed
    // by {B, C, D} leave {B, C}; a third record allowing only C leaves one label, which disables
    // the box.
    if (m_values.empty())
        m_validator->m_set = allowed;
    else
        m_validator->m_set.intersect(allowed);

    QStringList items(m_validator->m_set.begin(), m_validator->m_set.end());
    std::sort(items.begin(), items.end());
    m_box->clear();
    m_box->addItems(items);

    // The refill lost the shown text, so all records are compared again, not just the new one.
    bool allSame = true;
    if (!m_values.empty()) {
        const std::wstring& first = *m_values.front();
        allSame = *value == first && std::all_of(m_values.begin(), m_values.end(),
                                                 [&](const std::wstring* v) { return *v == first; });
    }
    if (allSame)
        SetValue(m_box, label);
    else if (QLineEdit* edit = m_box->lineEdit())
        SetMultiValue(edit);

    m_box->setEnabled(m_validator->m_set.size() > 1);
    m_values.push_back(value);
    m_box->blockSignals(false);
}

void MultiStringListValue::onEdited()
{
    // Runs on each text change, so a half-typed label ends here.
    QLineEdit* edit = m_box->lineEdit();
    if (!edit || !m_validator->m_set.contains(edit->text()))
        return;
    const QString text = edit->text();
    std::wstring key;
    bool found = false;
    // Goes from label back to value; if two values share a label, the smaller key wins.
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it) {
        if (it.value() == text) {
            key = it.key();
            found = true;
            break;
        }
    }
    if (!found)
        return;
    bool changed = false;
    for (std::wstring* target : m_values) {
        if (*target != key) {
            *target = key;
            changed = true;
        }
    }
    if (changed)
        Q_EMIT modified();
}

} // namespace kvon
