#pragma once

// The stack column's manage area under the panels: Reset, Save and Cancel
// of the customize-attributes mode. Hidden until the stack shows it.

#include <UIPlatform/API/Qt/QElidePushButton.h>

class QFrame;
class QWidget;

namespace kvon {

class StackManageArea {
public:
    // Builds the area in `parent` and adds it to the parent's
    // layout; owned through Qt parentage.
    void build(QWidget* parent);
    void applyTexts();

    QFrame* widget() const { return m_bottomManageArea; }
    QPushButton* resetButton() const { return m_manageModeResetButton; }
    QPushButton* saveButton() const { return m_manageModeSaveButton; }
    QPushButton* cancelButton() const { return m_manageModeCancelButton; }

private:
    QFrame* m_bottomManageArea = nullptr;
    QPushButton* m_manageModeResetButton = nullptr;
    QPushButton* m_manageModeSaveButton = nullptr;
    uiplatform::qt::QElidePushButton* m_manageModeCancelButton = nullptr;
};

} // namespace kvon
