#include "OverviewWidget.h"

#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

OverviewQWidget::OverviewQWidget()
{
    setObjectName(QStringLiteral("OverviewQWidget"));
    resize(400, 100);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("m_OverviewLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("m_scrollAreaContents"));
    contents->setGeometry(0, 0, 398, 98);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_childrenLayout = new QVBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_childrenVerticalLayout"));
    m_childrenLayout->setSpacing(42);
    contentsLayout->addLayout(m_childrenLayout);
    contentsLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scrollArea->setWidget(contents);
    layout->addWidget(m_scrollArea);
}

OverviewQWidget::~OverviewQWidget() = default;

OverviewWidget::OverviewWidget(uiplatform::widget::UIObject* parent, QWidget* parentWidget)
    : QtHostWidget(std::make_unique<OverviewQWidget>(), L"home/OverviewWidget.qss", "overview")
{
    setParent(parent);
    // The notices and preview sections join with the message centre and the
    // preview services; until then the page shows no section.
    if (QWidget* widget = getHostedQWidget())
        widget->setParent(parentWidget);
}

OverviewWidget::~OverviewWidget() = default;

std::string OverviewWidget::getType() const
{
    return "OverviewWidget";
}

} // namespace kvon
