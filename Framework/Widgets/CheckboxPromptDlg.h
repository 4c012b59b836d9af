#pragma once

// A small modal prompt: an icon, a message, the check box "Don't show this
// prompt message again." and one or two buttons. The caller reads which
// button closed it and the check box; remembering the choice is the
// caller's business.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QStyle>

#include <memory>

namespace Ui {
class CheckboxPromptDlg;
}

namespace kvon {

class CheckboxPromptDlg : public StylizedDialog {
    Q_OBJECT

public:
    // An empty `cancelText` leaves only the OK button.
    CheckboxPromptDlg(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                      const QString& cancelText, QStyle::StandardPixmap icon);
    ~CheckboxPromptDlg() override;

    bool IsChecked() const;

private:
    std::shared_ptr<Ui::CheckboxPromptDlg> m_ui;
};

} // namespace kvon
