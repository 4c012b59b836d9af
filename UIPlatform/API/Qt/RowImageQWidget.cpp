/*
 * Holds the frame builder shared by the image rows and the row with a single picture button. A row
 * calls rowImageBuildFrame, adds its content to the returned layout, then calls
 * rowImageCloseFrame; the layout keeps items in the order added, so the content ends up between
 * the two spacers.
 */
#include <UIPlatform/API/Qt/RowImageQWidget.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace kvon {

// The widget must not have a layout yet, and backgroundFrame must point to a valid pointer, which
// receives the new frame. Frame and layouts belong to the widget through Qt parenting.
QHBoxLayout* rowImageBuildFrame(BaseQWidget* widget, const char* objectName, QFrame** backgroundFrame)
{
    // A name already set by the creator is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QString::fromLatin1(objectName));
    widget->resize(400, 100);
    widget->setStyleSheet(QString());

    auto* horizontalLayout2 = new QHBoxLayout(widget);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(0);
    horizontalLayout2->setContentsMargins(0, 0, 0, 0);

    auto* frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("m_RowBackgroundFrame"));
    auto* horizontalLayout3 = new QHBoxLayout(frame);
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setSpacing(0);
    horizontalLayout3->setContentsMargins(0, 0, 0, 0);
    // With spacing and margins at 0, the spacers alone set the side distance: content 100 wide
    // needs 17 + 100 + 17 = 134.
    horizontalLayout3->addItem(new QSpacerItem(17, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout2->addWidget(frame);

    *backgroundFrame = frame;
    return horizontalLayout3;
}

void rowImageCloseFrame(QHBoxLayout* frameLayout)
{
    frameLayout->addItem(new QSpacerItem(17, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

RowImageQWidget::RowImageQWidget(QWidget* parent)
    : BaseQWidget(parent)
{
    QHBoxLayout* frameLayout = rowImageBuildFrame(this, "RowImageQWidget", &m_backgroundFrame);

    m_childrenLayout = new QHBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_ChildrenHorizontalLayout"));
    m_childrenLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Left and right stay at the style's default; only the height is tight.
    m_childrenLayout->setContentsMargins(-1, 4, -1, 4);

    m_image = new QPushButton(m_backgroundFrame);
    m_image->setObjectName(QStringLiteral("m_image"));
    m_image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_image->setFlat(true);
    // The alignment holds the button at no more than its preferred size in the top left corner of
    // its cell.
    m_childrenLayout->addWidget(m_image, 0, Qt::AlignLeft | Qt::AlignTop);
    frameLayout->addLayout(m_childrenLayout);
    rowImageCloseFrame(frameLayout);

    connect(m_image, &QAbstractButton::clicked, this, [this] { imageClicked.emit(true); });
    QMetaObject::connectSlotsByName(this);
}

RowImageQWidget::~RowImageQWidget() = default;

QFrame* RowImageQWidget::getBackgroundFrame() const
{
    return m_backgroundFrame;
}

} // namespace kvon
