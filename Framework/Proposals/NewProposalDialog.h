#pragma once

// Asks for the name of a new proposal. The line edit takes letters,
// combining marks, decimal digits, "_" and "#" only; OK is enabled while it
// holds text. Whether the name is free and valid is the proposal handler's
// decision.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <memory>

namespace Ui {
class NewProposalDialog;
}

namespace kvon {

class NewProposalDialog : public StylizedDialog {
    Q_OBJECT

public:
    NewProposalDialog();
    NewProposalDialog(QWidget* parent, const QString& name);
    ~NewProposalDialog() override;

    QString name() const;
    // Shown under the name when a typed or pasted character is refused.
    static QString RefusedCharacterText();

public Q_SLOTS:
    void activateOkButton(const QString& text);

private:
    std::shared_ptr<Ui::NewProposalDialog> m_ui;
};

} // namespace kvon
