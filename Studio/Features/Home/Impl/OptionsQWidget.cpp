#include "OptionsQWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

namespace {

QHBoxLayout* optionsRowLayout(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

OptionsQWidget::OptionsQWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Form>())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OptionsQWidget"));
    resize(679, 165);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowTitle(QCoreApplication::translate("OptionsQWidget", "Form"));

    Form& ui = *m_ui;
    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("m_verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui.topOptions = new QFrame(this);
    ui.topOptions->setObjectName(QStringLiteral("m_topOptions"));
    ui.topOptions->setFrameShape(QFrame::NoFrame);
    ui.topOptions->setFrameShadow(QFrame::Raised);
    ui.topOptionsLayout = optionsRowLayout("m_topOptionsLayout");
    ui.topOptions->setLayout(ui.topOptionsLayout);
    ui.verticalLayout->addWidget(ui.topOptions);

    ui.bottomOptions = new QFrame(this);
    ui.bottomOptions->setObjectName(QStringLiteral("m_bottomOptions"));
    ui.bottomOptions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui.bottomOptions->setFrameShape(QFrame::NoFrame);
    ui.verticalLayout_1 = optionsRowLayout("verticalLayout_1");
    ui.bottomOptions->setLayout(ui.verticalLayout_1);

    ui.frontOptionsFrame = new QFrame(ui.bottomOptions);
    ui.frontOptionsFrame->setObjectName(QStringLiteral("m_frontOptionsFrame"));
    ui.frontOptionsFrame->setFrameShape(QFrame::NoFrame);
    ui.frontOptionsFrame->setFrameShadow(QFrame::Plain);
    ui.verticalLayout_2 = optionsRowLayout("verticalLayout_2");
    ui.frontOptionsFrame->setLayout(ui.verticalLayout_2);
    ui.FrontOptionsLayout = optionsRowLayout("m_FrontOptionsLayout");
    ui.verticalLayout_2->addLayout(ui.FrontOptionsLayout);
    ui.verticalLayout_1->addWidget(ui.frontOptionsFrame);

    ui.verticalLayout_1->addItem(new QSpacerItem(16384, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));

    ui.flyoutFrame = new QFrame(ui.bottomOptions);
    ui.flyoutFrame->setObjectName(QStringLiteral("m_flyoutFrame"));
    ui.flyoutFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui.flyoutFrame->setLayoutDirection(Qt::LeftToRight);
    ui.flyoutFrame->setFrameShape(QFrame::NoFrame);
    ui.verticalLayout_3 = optionsRowLayout("verticalLayout_3");
    ui.flyoutFrame->setLayout(ui.verticalLayout_3);
    ui.BottomOptionsLayout = optionsRowLayout("m_BottomOptionsLayout");
    ui.verticalLayout_3->addLayout(ui.BottomOptionsLayout);
    ui.verticalLayout_1->addWidget(ui.flyoutFrame);

    ui.verticalLayout->addWidget(ui.bottomOptions);
    QMetaObject::connectSlotsByName(this);
}

OptionsQWidget::~OptionsQWidget() = default;

void OptionsQWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resized.emit(true);
}

} // namespace kvon
