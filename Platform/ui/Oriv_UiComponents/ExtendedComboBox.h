#pragma once

// An editable combo box whose text field is an ExtendedLineEdit, so the
// field can carry action buttons like any other extended field.

#include <QComboBox>

namespace kvon {

class ExtendedLineEdit;

class ExtendedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ExtendedComboBox(QWidget* parent = nullptr);
    ~ExtendedComboBox() override;

    ExtendedLineEdit* extendedLineEdit() const;
    // The first entry whose data is a number within `tolerance` of `value`;
    // -1 when none is.
    int fuzzyFindDoubleData(double value, double tolerance = 0.0001) const;
};

} // namespace kvon
