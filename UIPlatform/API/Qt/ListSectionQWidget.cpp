#include <UIPlatform/API/Qt/ListSectionQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

ListSectionQWidget::ListSectionQWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ListSectionQWidget"));
    resize(400, 127);

    auto* sectionLayout = new QVBoxLayout(this);
    sectionLayout->setObjectName(QStringLiteral("m_ListSectionLayout"));
    sectionLayout->setSpacing(0);
    sectionLayout->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QFrame(this);
    m_titleBar->setObjectName(QStringLiteral("m_SectionTitleBar"));
    auto* titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);

    m_title = new uiplatform::qt::QElideLabel(m_titleBar);
    m_title->setObjectName(QStringLiteral("m_SectionTitle"));
    titleLayout->addWidget(m_title);
    titleLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* buttonFrame = new QFrame(m_titleBar);
    buttonFrame->setObjectName(QStringLiteral("m_SectionTitleButtonFrame"));
    buttonFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_titleButton = new uiplatform::qt::QElidePushButton(buttonFrame);
    m_titleButton->setObjectName(QStringLiteral("m_SectionTitleButton"));
    m_titleButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_titleButton->setCursor(Qt::PointingHandCursor);
    m_titleButton->setFlat(true);
    buttonLayout->addWidget(m_titleButton);
    titleLayout->addWidget(buttonFrame);
    sectionLayout->addWidget(m_titleBar);

    auto* container = new QFrame(this);
    container->setObjectName(QStringLiteral("m_sectionContainer"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_childrenLayout = new QVBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_childrenVerticalLayout"));
    containerLayout->addLayout(m_childrenLayout);
    sectionLayout->addWidget(container);

    m_title->setText(QCoreApplication::translate("ListSectionQWidget", "m_SectionTitle"));
    m_titleButton->setText(QCoreApplication::translate("ListSectionQWidget", "m_SectionTitleButtonText"));
    QMetaObject::connectSlotsByName(this);

    QObject::connect(m_titleButton, &QAbstractButton::clicked, this, [this] { titleButtonClicked.emit(true); });
}

ListSectionQWidget::~ListSectionQWidget()
{
    titleButtonClicked.disconnect_all(false);
}

} // namespace kvon
