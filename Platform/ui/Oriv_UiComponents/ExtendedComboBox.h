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
};

} // namespace kvon
