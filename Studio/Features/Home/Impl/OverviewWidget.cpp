#include "OverviewWidget.h"

#include "OverviewWidget/NoticesWidget.h"
#include "OverviewWidget/PreviewWidget.h"

#include <QObject>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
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

void OverviewQWidget::resizeEvent(QResizeEvent* event)
{
    const bool visible = m_scrollArea->verticalScrollBar()->isVisible();
    if (visible != m_scrollBarVisible) {
        m_scrollBarVisible = visible;
        setProperty("isScrollBarVisible", visible);
        setStyle(style());
    }
    QFrame::resizeEvent(event);
}

OverviewWidget::OverviewWidget(uiplatform::widget::UIObject* parent, QWidget* parentWidget)
    : QtHostWidget(std::make_unique<OverviewQWidget>(), L"home/OverviewWidget.qss", "overview")
{
    setParent(parent);
    if (QWidget* widget = getHostedQWidget())
        widget->setParent(parentWidget);
    m_notices = std::make_shared<NoticesWidget>(this, QObject::tr("Notices").toStdString(), "notices");
    addSection(*m_notices);
    m_preview = std::make_shared<PreviewWidget>(this, QObject::tr("Preview").toStdString(), "preview");
    addSection(*m_preview);
}

OverviewWidget::~OverviewWidget()
{
    m_preview.reset();
    m_notices.reset();
}

void OverviewWidget::addSection(uiplatform::widget::Widget& section)
{
    auto* form = static_cast<OverviewQWidget*>(getHostedQWidget());
    if (form && section.getQWidget())
        form->childrenLayout()->addWidget(section.getQWidget());
    section.buildURI();
}

std::string OverviewWidget::getType() const
{
    return "OverviewWidget";
}

} // namespace kvon
