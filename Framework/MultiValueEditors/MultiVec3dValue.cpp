/*
 * Binds three line edits to the components of vectors in several records. The three slots lead to
 * edited(), which takes a user edit, checks it against the optional bound and writes that one
 * component to each record. showComponent() works out a field's display from all records, both
 * when one is added and when a refused entry has to be undone.
 */
#include "MultiVec3dValue.h"

#include "DoubleValidatorWithEmpty.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QCoreApplication>
#include <QMessageBox>

#include <cmath>

namespace kvon {

namespace {

// Returns a reference, so the same helper serves reading and writing; an index other than 0 or 1
// means z.
double& vec3Component(Vec<3, double>& v, int component)
{
    return component == 0 ? v.x : component == 1 ? v.y : v.z;
}

} // namespace

MultiVec3dValue::MultiVec3dValue(ExtendedLineEdit* x, ExtendedLineEdit* y, ExtendedLineEdit* z, QObject* parent,
                                 bool allowEmpty)
    : MultiValueBase(parent)
    , m_edits{x, y, z}
{
    for (ExtendedLineEdit* edit : m_edits) {
        QDoubleValidator* validator = allowEmpty ? new DoubleValidatorWithEmpty(this) : new QDoubleValidator(this);
        validator->setLocale(NumberLocale());
        edit->setValidator(validator);
    }
    connect(x, &QLineEdit::editingFinished, this, &MultiVec3dValue::onEditedX);
    connect(y, &QLineEdit::editingFinished, this, &MultiVec3dValue::onEditedY);
    connect(z, &QLineEdit::editingFinished, this, &MultiVec3dValue::onEditedZ);
}

MultiVec3dValue::~MultiVec3dValue() = default;

void MultiVec3dValue::reset()
{
    m_values.clear();
    for (ExtendedLineEdit* edit : m_edits)
        SetEmpty(edit);
}

void MultiVec3dValue::set(Vec<3, double>* value)
{
    // Added before the display is worked out, as showComponent() looks only at m_values.
    m_values.push_back(value);
    for (int c = 0; c < 3; ++c)
        showComponent(c);
}

// The first record's value, or the multiple-values state when any differs.
void MultiVec3dValue::showComponent(int c)
{
    if (m_values.empty()) {
        SetEmpty(m_edits[c]);
        return;
    }
    const double first = vec3Component(*m_values.front(), c);
    for (Vec<3, double>* value : m_values) {
        const double v = vec3Component(*value, c);
        // NaN stands for empty and is unequal to itself, so two empty components must be matched
        // through isnan.
        if (std::isnan(v) != std::isnan(first) || (!std::isnan(first) && v != first)) {
            SetMultiValue(m_edits[c]);
            return;
        }
    }
    SetValue(m_edits[c], first);
}

void MultiVec3dValue::refuseNotAbove(double bottom, const QString& what)
{
    // One bound serves all three fields, and reset() leaves it in force.
    m_bottom = bottom;
    m_bounded = true;
    m_what = what;
}

void MultiVec3dValue::markComplete(bool x, bool y, bool z)
{
    const bool complete[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        if (complete[c])
            m_edits[c]->unregisterButton(m_missingField);
        else
            m_edits[c]->registerButton(m_missingField);
    }
}

void MultiVec3dValue::onEditedX() { edited(0); }
void MultiVec3dValue::onEditedY() { edited(1); }
void MultiVec3dValue::onEditedZ() { edited(2); }

void MultiVec3dValue::edited(int component)
{
    ExtendedLineEdit* edit = m_edits[component];
    if (!edit->isModified())
        return; // tabbing through writes nothing
    // The message box below takes the focus, which can make the field report editingFinished
    // again; with the flag cleared, that nested call returns at once.
    edit->setModified(false);
    double number = 0;
    if (!ReadNumberOrEmpty(edit->text(), number))
        return;
    // Written as a negation so that NaN is refused too: with a bottom of 0, the entries -1, 0 and
    // empty text are refused, and 0.5 passes.
    if (m_bounded && !(number > m_bottom)) {
        // Copied first, because showComponent() replaces the text that the message quotes.
        const QString typed = edit->text();
        showComponent(component);
        QMessageBox box(QMessageBox::Warning, m_what,
                        QCoreApplication::translate("kvon::MultiVec3dValue", "Enter a value greater than %1")
                            .arg(NumberText(m_bottom)),
                        QMessageBox::Ok, edit->window());
        box.setInformativeText(
            QCoreApplication::translate("kvon::MultiVec3dValue", "%1 was not applied.").arg(typed));
        box.exec();
        return;
    }
    for (Vec<3, double>* value : m_values)
        vec3Component(*value, component) = number;
    Q_EMIT modified();
}

} // namespace kvon
