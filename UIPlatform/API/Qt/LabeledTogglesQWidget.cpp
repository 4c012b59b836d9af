#include <UIPlatform/API/Qt/LabeledTogglesQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QHBoxLayout>
#include <QSpacerItem>

namespace kvon {

namespace {

uiplatform::qt::QElidePushButton* labeledTogglesButton(QWidget* parent, const char* name)
{
    auto* button = new uiplatform::qt::QElidePushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    button->setSizePolicy(policy);
    button->setCheckable(true);
    button->setFlat(false);
    button->setText(QString());
    return button;
}

} // namespace

LabeledTogglesQWidget::LabeledTogglesQWidget()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledTogglesQWidget"));
    // Qt paints sheet borders by itself only on plain QWidgets; the header sheet draws a rule below.
    setAttribute(Qt::WA_StyledBackground, true);
    resize(492, 127);
    setStyleSheet(QString());
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_name = new uiplatform::qt::QElideLabel(this);
    m_name->setObjectName(QStringLiteral("m_name"));
    m_layout->addWidget(m_name);
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_optionOne = labeledTogglesButton(this, "m_OptionOne");
    m_layout->addWidget(m_optionOne, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_optionTwo = labeledTogglesButton(this, "m_OptionTwo");
    m_layout->addWidget(m_optionTwo, 0, Qt::AlignRight | Qt::AlignVCenter);

    QObject::connect(m_optionOne, &QAbstractButton::toggled, this,
                     [this](bool checked) { optionOneToggled.emit(true, checked); });
    QObject::connect(m_optionTwo, &QAbstractButton::toggled, this,
                     [this](bool checked) { optionTwoToggled.emit(true, checked); });
}

LabeledTogglesQWidget::~LabeledTogglesQWidget()
{
    optionOneToggled.disconnect_all(false);
    optionTwoToggled.disconnect_all(false);
}

} // namespace kvon
