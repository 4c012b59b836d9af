#pragma once

// A line edit that carries tool buttons for actions inside its right end:
// forms mark a field (a missing required value) or offer a command on it
// without a widget of their own beside the field.

#include <QLineEdit>

class QAction;

namespace kvon {

class ExtendedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ExtendedLineEdit(QWidget* parent = nullptr);
    ~ExtendedLineEdit() override;

    // Shows the action as a button inside the field; a second call for the
    // same action changes nothing.
    void registerButton(QAction* action);
    void unregisterButton(QAction* action);
    bool hasButton(QAction* action) const;
};

} // namespace kvon
