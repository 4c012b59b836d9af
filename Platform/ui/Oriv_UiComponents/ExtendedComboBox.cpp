#include "ExtendedComboBox.h"

#include "ExtendedLineEdit.h"

#include <cmath>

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

int ExtendedComboBox::fuzzyFindDoubleData(double value, double tolerance) const
{
    for (int i = 0; i < count(); ++i) {
        bool number = false;
        const double data = itemData(i).toDouble(&number);
        if (number && std::fabs(data - value) <= tolerance)
            return i;
    }
    return -1;
}

} // namespace kvon
