#include "HomeQWidget.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

namespace kvon {

HomeQWidget::HomeQWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HomeQWidget"));
    resize(613, 279);
    Form& ui = *m_ui;
    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui.background = new QWidget(this);
    ui.background->setObjectName(QStringLiteral("m_background"));
    ui.verticalLayout->addWidget(ui.background);
    ui.horizontalLayout = new QHBoxLayout(ui.background);
    ui.horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui.vertical = new QWidget(ui.background);
    ui.vertical->setObjectName(QStringLiteral("m_vertical"));
    ui.horizontalLayout->addWidget(ui.vertical);
    ui.columnLayout = new QVBoxLayout(ui.vertical);
    ui.columnLayout->setObjectName(QStringLiteral("m_verticalLayout"));
    ui.columnLayout->setSpacing(0);
    ui.columnLayout->setContentsMargins(0, 0, 0, 0);
    QMetaObject::connectSlotsByName(this);
}

HomeQWidget::~HomeQWidget() = default;

} // namespace kvon
