#include "CheckboxPromptDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui {

// The prompt's form, under the object names its style sheet uses.
class CheckboxPromptDlg {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* WarningIcon = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* DependenceMissedPromptLabel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QCheckBox* ShowFlagCheckBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("CheckboxPromptDlg"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(439, 89);
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
        dialog->setSizePolicy(policy);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        WarningIcon = new QLabel(dialog);
        WarningIcon->setObjectName(QStringLiteral("WarningIcon"));
        WarningIcon->setMaximumSize(QSize(35, 16777215));
        WarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        horizontalLayout_3->addWidget(WarningIcon);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        DependenceMissedPromptLabel = new QLabel(dialog);
        DependenceMissedPromptLabel->setObjectName(QStringLiteral("DependenceMissedPromptLabel"));
        DependenceMissedPromptLabel->setWordWrap(true);
        DependenceMissedPromptLabel->setMargin(0);
        DependenceMissedPromptLabel->setIndent(10);
        horizontalLayout_2->addWidget(DependenceMissedPromptLabel);
        horizontalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout->addLayout(horizontalLayout_3);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        ShowFlagCheckBox = new QCheckBox(dialog);
        ShowFlagCheckBox->setObjectName(QStringLiteral("ShowFlagCheckBox"));
        horizontalLayout->addWidget(ShowFlagCheckBox);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = new QPushButton(dialog);
        okButton->setObjectName(QStringLiteral("okButton"));
        horizontalLayout->addWidget(okButton);
        cancelButton = new QPushButton(dialog);
        cancelButton->setObjectName(QStringLiteral("cancelButton"));
        horizontalLayout->addWidget(cancelButton);
        verticalLayout->addLayout(horizontalLayout);

        retranslateUi(dialog);
        QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("CheckboxPromptDlg", "Data Import"));
        WarningIcon->setText(QString());
        DependenceMissedPromptLabel->setText(QString());
        ShowFlagCheckBox->setText(
            QCoreApplication::translate("CheckboxPromptDlg", "Don't show this prompt message again."));
        okButton->setText(QCoreApplication::translate("CheckboxPromptDlg", "OK"));
        cancelButton->setText(QCoreApplication::translate("CheckboxPromptDlg", "Cancel"));
    }
};

} // namespace Ui

namespace kvon {

CheckboxPromptDlg::CheckboxPromptDlg(QWidget* parent, const QString& title, const QString& text,
                                     const QString& okText, const QString& cancelText, QStyle::StandardPixmap icon)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , m_ui(std::make_shared<Ui::CheckboxPromptDlg>())
{
    m_ui->setupUi(this);
    setWindowTitle(title);
    m_ui->DependenceMissedPromptLabel->setText(text);
    m_ui->WarningIcon->setPixmap(style()->standardPixmap(icon));
    m_ui->okButton->setText(okText);
    if (cancelText.isEmpty())
        m_ui->cancelButton->hide();
    else
        m_ui->cancelButton->setText(cancelText);
    adjustSize();
}

CheckboxPromptDlg::~CheckboxPromptDlg() = default;

bool CheckboxPromptDlg::IsChecked() const
{
    return m_ui->ShowFlagCheckBox->isChecked();
}

} // namespace kvon
