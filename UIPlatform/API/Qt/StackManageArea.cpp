#include <UIPlatform/API/Qt/StackManageArea.h>

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/StackFormUtils.h>

#include <QFrame>
#include <QPushButton>
#include <QSpacerItem>

namespace kvon {

void StackManageArea::build(QWidget* parent)
{
    m_bottomManageArea = new QFrame(parent);
    m_bottomManageArea->setObjectName(QStringLiteral("m_bottomManageArea"));
    QVBoxLayout* manageLayout = stackform::tightLayout<QVBoxLayout>(m_bottomManageArea, "verticalLayout_3");
    auto* buttonRow = new QFrame(m_bottomManageArea);
    buttonRow->setObjectName(QStringLiteral("m_btnRow1"));
    buttonRow->setFrameShape(QFrame::NoFrame);
    buttonRow->setFrameShadow(QFrame::Plain);
    buttonRow->setLineWidth(0);
    QHBoxLayout* buttonLayout = stackform::tightLayout<QHBoxLayout>(buttonRow, "horizontalLayout");
    m_manageModeResetButton = new QPushButton(buttonRow);
    m_manageModeResetButton->setObjectName(QStringLiteral("m_manageModeResetButton"));
    m_manageModeResetButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeResetButton);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_manageModeSaveButton = new QPushButton(buttonRow);
    m_manageModeSaveButton->setObjectName(QStringLiteral("m_manageModeSaveButton"));
    m_manageModeSaveButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeSaveButton);
    // A long translation of "Cancel" is elided rather than widening the row.
    m_manageModeCancelButton = new uiplatform::qt::QElidePushButton(buttonRow);
    m_manageModeCancelButton->setObjectName(QStringLiteral("m_manageModeCancelButton"));
    m_manageModeCancelButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_manageModeCancelButton->setFlat(true);
    buttonLayout->addWidget(m_manageModeCancelButton);
    manageLayout->addWidget(buttonRow);
    parent->layout()->addWidget(m_bottomManageArea);
}

void StackManageArea::applyTexts()
{
    m_manageModeCancelButton->setText(stackform::tr("Stack", "Cancel"));
    m_manageModeCancelButton->setToolTip(stackform::tr("Stack", "Cancel changes made in customize attributes mode"));
    m_manageModeSaveButton->setText(stackform::tr("Stack", "Save"));
    m_manageModeSaveButton->setToolTip(stackform::tr("Stack", "Save changes made in customize attributes mode"));
    m_manageModeResetButton->setText(QString());
    m_manageModeResetButton->setToolTip(
        stackform::tr("Stack", "Reset the stack panel for the selected asset type to the Corvane default"));
}

} // namespace kvon
