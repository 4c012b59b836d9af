#include <UIPlatform/API/Qt/AnalysisHubQWidget.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

namespace {

// One row: a fixed-height frame whose inner layout packs the items left.
QHBoxLayout* analysisHubMakeRow(QFrame* frame, const char* outerName, const char* innerName, int height,
                                int spacing, const QMargins& margins)
{
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setMinimumSize(300, height);
    frame->setMaximumSize(QWIDGETSIZE_MAX, height);
    auto* outer = new QHBoxLayout(frame);
    outer->setObjectName(QString::fromLatin1(outerName));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    auto* inner = new QHBoxLayout;
    inner->setObjectName(QString::fromLatin1(innerName));
    inner->setSpacing(spacing);
    inner->setContentsMargins(margins);
    inner->setSizeConstraint(QLayout::SetMinimumSize);
    outer->addLayout(inner);
    outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return inner;
}

} // namespace

AnalysisHubQWidget::AnalysisHubQWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AnalysisHubQWidget"));
    resize(300, 131);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSizeConstraint(QLayout::SetMinimumSize);

    m_secondaryHubFrame = new QFrame(this);
    m_secondaryHubFrame->setObjectName(QStringLiteral("secondaryHubFrame"));
    m_secondaryHubHLayout = analysisHubMakeRow(m_secondaryHubFrame, "horizontalLayout", "secondaryHubHLayout", 35,
                                               10, QMargins(10, 5, 10, 5));
    verticalLayout->addWidget(m_secondaryHubFrame);

    m_primaryHubFrame = new QFrame(this);
    m_primaryHubFrame->setObjectName(QStringLiteral("primaryHubFrame"));
    m_primaryHubHLayout = analysisHubMakeRow(m_primaryHubFrame, "horizontalLayout_2", "primaryHubHLayout", 96, 15,
                                             QMargins(15, 0, 15, 10));
    verticalLayout->addWidget(m_primaryHubFrame);

    QMetaObject::connectSlotsByName(this);
    m_secondaryHubFrame->hide();
}

AnalysisHubQWidget::~AnalysisHubQWidget() = default;

void AnalysisHubQWidget::setSecondaryHubVisible(bool visible)
{
    m_secondaryHubFrame->setVisible(visible);
    updateGeometry();
}

} // namespace kvon
