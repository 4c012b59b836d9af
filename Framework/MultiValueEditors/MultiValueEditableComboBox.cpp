/*
 * Holds the combo box for its subclasses and puts the missing-field action into the box's line
 * edit or takes it out.
 */
#include "MultiValueEditableComboBox.h"

#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

namespace kvon {

MultiValueEditableComboBox::MultiValueEditableComboBox(ExtendedComboBox* box, QObject* parent)
    : MultiValueBase(parent)
    , m_box(box)
{
}

MultiValueEditableComboBox::~MultiValueEditableComboBox() = default;

void MultiValueEditableComboBox::markComplete(bool complete)
{
    ExtendedLineEdit* edit = m_box->extendedLineEdit();
    // Without an extended line edit there is nowhere to put the mark.
    if (!edit)
        return;
    if (complete)
        edit->unregisterButton(m_missingField);
    else
        edit->registerButton(m_missingField);
}

} // namespace kvon
