#include "DesignViewConfigPanelTabWidget.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Widget.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon::uiplatform::qt {

DesignViewConfigPanelTabWidget::DesignViewConfigPanelTabWidget(QWidget* parent, const QString& name)
    : QWidget(parent)
{
    setupUi();
    setObjectName(name);
}

DesignViewConfigPanelTabWidget::~DesignViewConfigPanelTabWidget() = default;

void DesignViewConfigPanelTabWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DesignViewConfigPanelTabWidget"));
    resize(400, 177);
    setWindowTitle(QCoreApplication::translate("DesignViewConfigPanelTabWidget", "Form"));

    m_tabWidgetLayout = new QVBoxLayout(this);
    m_tabWidgetLayout->setObjectName(QStringLiteral("m_tabWidgetLayout"));
    m_tabWidgetLayout->setSpacing(0);
    m_tabWidgetLayout->setContentsMargins(0, 0, 0, 0);

    m_Title = new QElideLabel(this);
    m_Title->setObjectName(QStringLiteral("m_Title"));
    m_Title->setText(QCoreApplication::translate("DesignViewConfigPanelTabWidget", "TextLabel"));
    m_tabWidgetLayout->addWidget(m_Title);

    m_tabContainerFrame = new QFrame(this);
    m_tabContainerFrame->setObjectName(QStringLiteral("m_tabContainerFrame"));
    m_tabContainerFrame->setFrameShape(QFrame::NoFrame);
    m_tabContainerFrame->setFrameShadow(QFrame::Plain);
    auto* horizontalLayout = new QHBoxLayout(m_tabContainerFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_tabContainerLayout = new QHBoxLayout();
    m_tabContainerLayout->setObjectName(QStringLiteral("m_tabContainerLayout"));
    m_tabContainerLayout->setSpacing(0);
    horizontalLayout->addLayout(m_tabContainerLayout);
    horizontalLayout->addItem(new QSpacerItem(395, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_tabWidgetLayout->addWidget(m_tabContainerFrame);

    QMetaObject::connectSlotsByName(this);
}

void DesignViewConfigPanelTabWidget::addButton(const std::shared_ptr<widget::Widget>& button)
{
    if (!button)
        return;
    m_buttons.push_back(button);
    QWidget* widget = button->getQWidget();
    if (!widget)
        return;
    m_tabContainerLayout->addWidget(widget);
    if (!m_buttonGroup) {
        m_buttonGroup = new QButtonGroup(m_tabContainerFrame);
        m_buttonGroup->setExclusive(true);
    }
    // The platform button may wrap its Qt button.
    auto* qtButton = qobject_cast<QAbstractButton*>(widget);
    if (!qtButton)
        qtButton = widget->findChild<QAbstractButton*>();
    if (qtButton)
        m_buttonGroup->addButton(qtButton);
}

void DesignViewConfigPanelTabWidget::setTitle(const std::string& title)
{
    m_Title->setText(QString::fromUtf8(title.c_str()));
}

QString DesignViewConfigPanelTabWidget::title() const
{
    return m_Title->text();
}

} // namespace kvon::uiplatform::qt
