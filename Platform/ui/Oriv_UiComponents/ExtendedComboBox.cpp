#include "ExtendedComboBox.h"

#include "ExtendedLineEdit.h"

namespace kvon {

ExtendedComboBox::ExtendedComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setLineEdit(new ExtendedLineEdit(this));
}

ExtendedComboBox::~ExtendedComboBox() = default;

ExtendedLineEdit* ExtendedComboBox::extendedLineEdit() const
{
    return qobject_cast<ExtendedLineEdit*>(lineEdit());
}

} // namespace kvon
