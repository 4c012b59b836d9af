/*
 * Holds the line edit for its subclasses, toggles its missing-field mark and tells user edits from
 * shown text.
 */
#include "MultiValueLineEdit.h"

#include <Oriv_UiComponents/ExtendedLineEdit.h>

namespace kvon {

MultiValueLineEdit::MultiValueLineEdit(ExtendedLineEdit* edit, QObject* parent)
    : MultiValueBase(parent)
    , m_edit(edit)
{
}

MultiValueLineEdit::~MultiValueLineEdit() = default;

void MultiValueLineEdit::markComplete(bool complete)
{
    if (complete)
        m_edit->unregisterButton(m_missingField);
    else
        m_edit->registerButton(m_missingField);
}

bool MultiValueLineEdit::takeUserEdit() const
{
    if (!m_edit->isModified())
        return false;
    // Typing sets this flag and setText() clears it; clearing it here lets each edit be taken
    // once.
    m_edit->setModified(false);
    return true;
}

} // namespace kvon
