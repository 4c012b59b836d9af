/*
 * Lays out one section as a horizontal strip, with the status bar column at the left, the framed
 * content in the middle and a spacer widget at the right, and paints the strip's own background
 * through the style. The constructor builds the whole tree once; later changes reach the parts
 * through form().
 */
#include <UIPlatform/API/impl/Dialog/DialogSectionQWidget.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>

namespace kvon {

DialogSectionQWidget::DialogSectionQWidget(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
{
    setupForm();
}

DialogSectionQWidget::~DialogSectionQWidget() = default;

void DialogSectionQWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogSectionQWidget"));
    resize(400, 100);
    setWindowTitle(QString());

    Form& f = *m_form;
    f.horizontalLayout = new QHBoxLayout(this);
    // Object names double as #name selectors in Qt style sheets, so renaming one here detaches the
    // rules written for it.
    f.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    f.horizontalLayout->setSpacing(0);
    f.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_leftSpacer = new QWidget(this);
    f.m_leftSpacer->setObjectName(QStringLiteral("m_leftSpacer"));
    // Fixed keeps this column at its hinted width, as it does the right spacer, so extra width
    // goes to the content frame between them.
    f.m_leftSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    f.horizontalLayout_3 = new QHBoxLayout(f.m_leftSpacer);
    f.horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    f.horizontalLayout_3->setSpacing(0);
    f.horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    f.m_statusBar = new QWidget(f.m_leftSpacer);
    f.m_statusBar->setObjectName(QStringLiteral("m_statusBar"));
    f.horizontalLayout_3->addWidget(f.m_statusBar);
    // Pushes the status bar to the left edge of its column.
    f.statusSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.horizontalLayout_3->addItem(f.statusSpacer);
    f.horizontalLayout->addWidget(f.m_leftSpacer);

    f.m_content = new QFrame(this);
    f.m_content->setObjectName(QStringLiteral("m_content"));
    f.m_content->setFrameShape(QFrame::StyledPanel);
    f.m_content->setFrameShadow(QFrame::Raised);
    f.horizontalLayout_2 = new QHBoxLayout(f.m_content);
    f.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    f.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // The inner layout that receives the wrapped widgets, placed side by side in the order they
    // are added.
    f.m_childrenHorizontalLayout = new QHBoxLayout();
    f.m_childrenHorizontalLayout->setObjectName(QStringLiteral("m_childrenHorizontalLayout"));
    f.m_childrenHorizontalLayout->setSpacing(0);
    f.horizontalLayout_2->addLayout(f.m_childrenHorizontalLayout);
    f.horizontalLayout->addWidget(f.m_content);

    f.m_rightSpacer = new QWidget(this);
    f.m_rightSpacer->setObjectName(QStringLiteral("m_rightSpacer"));
    f.m_rightSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    f.horizontalLayout->addWidget(f.m_rightSpacer);
}

void DialogSectionQWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    // Copies the widget's rectangle, palette and state, such as enabled or hovered, which the
    // style needs to choose the matching rules.
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not draw a style sheet background by itself. Passing this as
    // the last argument lets the style find the rules for this very widget.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace kvon
