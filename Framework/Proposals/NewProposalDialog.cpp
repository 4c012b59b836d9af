/*
 * Asks for a proposal name and keeps OK in step with the text. The validator filters what is typed
 * or pasted, so "Plan_2" goes in whole while the blank in "Plan 2" is refused and explained by a
 * tooltip. An accepted dialog is read through name().
 */
#include "NewProposalDialog.h"

#include "ui_NewProposalDialog.h"

#include <QLineEdit>
#include <QToolTip>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kvon {

NewProposalDialog::NewProposalDialog() : NewProposalDialog(nullptr, QString()) {}

NewProposalDialog::NewProposalDialog(QWidget* parent, const QString& name)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss"), m_ui(std::make_shared<Ui::NewProposalDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_ui->nameLineEdit->setText(name);
    // setText does not emit textEdited, so the button is set by hand for the initial name; an
    // empty one leaves OK disabled.
    activateOkButton(name);
    connect(m_ui->nameLineEdit, &QLineEdit::textEdited, this, &NewProposalDialog::activateOkButton);
    // Branch names end up in file and store names: no blanks, no punctuation
    // but "_" and "#".
    m_ui->nameLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([\\p{L}\\p{M}\\p{Nd}_#]+)*")), this));
    // A refused character would otherwise vanish without a word.
    connect(m_ui->nameLineEdit, &QLineEdit::inputRejected, this, [this] {
        // The tip is placed at the lower left corner of the edit, in screen coordinates as
        // showText expects.
        QLineEdit* edit = m_ui->nameLineEdit;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), RefusedCharacterText(), edit);
    });
}

QString NewProposalDialog::RefusedCharacterText()
{
    return tr("A proposal name can hold only letters, digits, \"_\" and \"#\": no blanks or other signs.");
}

NewProposalDialog::~NewProposalDialog() = default;

QString NewProposalDialog::name() const
{
    return m_ui->nameLineEdit->text();
}

void NewProposalDialog::activateOkButton(const QString& text)
{
    // Only emptiness is tested here, since the validator already deals with the characters.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

} // namespace kvon
