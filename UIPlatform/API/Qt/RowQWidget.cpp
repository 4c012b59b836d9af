#include <UIPlatform/API/Qt/RowQWidget.h>

#include <UIPlatform/API/Row.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvon {

RowQWidget::RowQWidget(uiplatform::panel::Row* row)
    : BaseQWidget(nullptr)
    , m_row(row)
{
    buildForm();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_solvedTimer.setSingleShot(true);
    connect(&m_solvedTimer, &QTimer::timeout, this, &RowQWidget::onSolvedTimeOut);
}

RowQWidget::~RowQWidget() = default;

void RowQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RowQWidget"));
    resize(680, 147);
    setStyleSheet(QString());

    auto* horizontalLayout2 = new QHBoxLayout(this);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(0);
    horizontalLayout2->setContentsMargins(0, 0, 0, 0);

    m_backgroundFrame = new QFrame(this);
    m_backgroundFrame->setObjectName(QStringLiteral("m_RowBackgroundFrame"));
    auto* horizontalLayout3 = new QHBoxLayout(m_backgroundFrame);
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setSpacing(0);
    horizontalLayout3->setContentsMargins(0, 0, 0, 0);

    auto* statusBar = new QWidget(m_backgroundFrame);
    statusBar->setObjectName(QStringLiteral("m_RowStatusBar"));
    auto* verticalLayout2 = new QVBoxLayout(statusBar);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    for (const char* name : {"m_RowStatusBarTop", "m_RowStatusBarCenter", "m_RowStatusBarBottom"}) {
        auto* part = new QWidget(statusBar);
        part->setObjectName(QString::fromLatin1(name));
        verticalLayout2->addWidget(part);
    }
    horizontalLayout3->addWidget(statusBar);

    auto* leftSpacer = new QWidget(m_backgroundFrame);
    leftSpacer->setObjectName(QStringLiteral("m_RowLeftSpacerWidget"));
    horizontalLayout3->addWidget(leftSpacer);

    m_childrenLayout = new QHBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenHorizontalLayout"));
    m_childrenLayout->setSpacing(0);
    horizontalLayout3->addLayout(m_childrenLayout);

    auto* rightSpacer = new QWidget(m_backgroundFrame);
    rightSpacer->setObjectName(QStringLiteral("m_RowRightSpacerWidget"));
    horizontalLayout3->addWidget(rightSpacer);

    horizontalLayout2->addWidget(m_backgroundFrame);
    QMetaObject::connectSlotsByName(this);
}

QFrame* RowQWidget::getBackgroundFrame() const
{
    return m_backgroundFrame;
}

QHBoxLayout* RowQWidget::getChildrenHorizontalLayout() const
{
    return m_childrenLayout;
}

void RowQWidget::startSolvedTimer()
{
    if (m_solvedTimerInterval <= 0)
        return;
    m_solvedTimer.setInterval(m_solvedTimerInterval);
    m_solvedTimer.start();
}

void RowQWidget::setSizeToContent(bool sizeToContent)
{
    m_sizeToContent = sizeToContent;
    updateGeometry();
}

QSize RowQWidget::sizeHint() const
{
    if (m_sizeToContent)
        return m_backgroundFrame->sizeHint();
    if (m_heightMultiplier <= 0)
        return QWidget::sizeHint();
    const QSize wanted = m_childrenLayout->sizeHint();
    const int height = wanted.height() > 0
                           ? (wanted.height() + m_heightMultiplier - 1) / m_heightMultiplier * m_heightMultiplier
                           : m_heightMultiplier;
    return QSize(wanted.width(), height);
}

void RowQWidget::onSolvedTimeOut()
{
    if (m_row)
        m_row->setMarker(0);
}

} // namespace kvon
