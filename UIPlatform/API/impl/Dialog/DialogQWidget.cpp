/*
 * Builds the window of the dialog in code, with a title bar, a column for the sections and a row
 * of buttons, and supplies the moving and closing that a system frame would otherwise give. A
 * click on OK goes through accept(), which asks the acceptRequested handlers before it closes;
 * Cancel and the close button go to reject() and ask nobody. A left press on the title bar records
 * the grab point, and mouse moves then shift the window until the left button is released.
 */
#include <UIPlatform/API/impl/Dialog/DialogQWidget.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

DialogQWidget::DialogQWidget(QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<Form>())
{
    // Must come first: the vertical layout created there becomes layout(), which would still be
    // null when the size constraint is set below.
    setupForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Pixels that neither a style nor a child paints stay see-through, so the visible outline need
    // not be a rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    // The dialog always takes its size hint.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

DialogQWidget::~DialogQWidget()
{
    acceptRequested.disconnect_all(false);
}

void DialogQWidget::setupForm()
{
    const char* const context = "DialogQWidget";
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogQWidget"));
    // Only a starting size: under the SetFixedSize constraint the layout's size hint decides as
    // soon as the layout is activated.
    resize(400, 160);
    setWindowTitle(QString());

    // The form merely records pointers. The widgets belong to their Qt parents and the spacers and
    // inner layouts to the layouts that take them, so destroying the form deletes none of them.
    Form& f = *m_form;
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_topCap = new QFrame(this);
    f.m_topCap->setObjectName(QStringLiteral("m_topCap"));
    f.m_topCap->setFrameShape(QFrame::StyledPanel);
    f.m_topCap->setFrameShadow(QFrame::Raised);
    f.horizontalLayout = new QHBoxLayout(f.m_topCap);
    f.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    f.horizontalLayout->setSpacing(0);
    f.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    f.m_title = new QLabel(f.m_topCap);
    f.m_title->setObjectName(QStringLiteral("m_title"));
    f.m_title->setIndent(0);
    // Titles may carry names from data: never rich text.
    f.m_title->setTextFormat(Qt::PlainText);
    f.horizontalLayout->addWidget(f.m_title);
    // Takes up the spare width, which holds the title at the left and the close button at the
    // right end.
    f.titleSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.horizontalLayout->addItem(f.titleSpacer);
    f.m_closeButton = new QPushButton(f.m_topCap);
    f.m_closeButton->setObjectName(QStringLiteral("m_closeButton"));
    f.m_closeButton->setText(QString());
    f.horizontalLayout->addWidget(f.m_closeButton);
    f.verticalLayout->addWidget(f.m_topCap);

    // Stays empty here and gets its parent from addLayout(); code outside reaches it through
    // form() to place widgets between the two caps.
    f.m_childrenVerticalLayout = new QVBoxLayout();
    f.m_childrenVerticalLayout->setObjectName(QStringLiteral("m_childrenVerticalLayout"));
    f.m_childrenVerticalLayout->setSpacing(0);
    f.verticalLayout->addLayout(f.m_childrenVerticalLayout);

    f.m_bottomCap = new QFrame(this);
    f.m_bottomCap->setObjectName(QStringLiteral("m_bottomCap"));
    f.m_bottomCap->setFrameShape(QFrame::StyledPanel);
    f.m_bottomCap->setFrameShadow(QFrame::Raised);
    f.horizontalLayout_2 = new QHBoxLayout(f.m_bottomCap);
    f.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    f.horizontalLayout_2->setSpacing(0);
    f.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    f.m_bottomLeftSpacer = new QWidget(f.m_bottomCap);
    f.m_bottomLeftSpacer->setObjectName(QStringLiteral("m_bottomLeftSpacer"));
    f.horizontalLayout_2->addWidget(f.m_bottomLeftSpacer);
    f.buttonSpacer = new QSpacerItem(245, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.horizontalLayout_2->addItem(f.buttonSpacer);
    f.m_okButton = new QPushButton(f.m_bottomCap);
    f.m_okButton->setObjectName(QStringLiteral("m_okButton"));
    f.m_okButton->setText(QCoreApplication::translate(context, "Ok"));
    f.horizontalLayout_2->addWidget(f.m_okButton);
    f.m_cancelButton = new QPushButton(f.m_bottomCap);
    f.m_cancelButton->setObjectName(QStringLiteral("m_cancelButton"));
    f.m_cancelButton->setText(QCoreApplication::translate(context, "Cancel"));
    f.horizontalLayout_2->addWidget(f.m_cancelButton);
    f.m_bottomRightSpacer = new QWidget(f.m_bottomCap);
    f.m_bottomRightSpacer->setObjectName(QStringLiteral("m_bottomRightSpacer"));
    f.horizontalLayout_2->addWidget(f.m_bottomRightSpacer);
    f.verticalLayout->addWidget(f.m_bottomCap);

    connect(f.m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // accept() is virtual, so naming QDialog's version still calls the override below and the
    // click can be vetoed.
    connect(f.m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogQWidget::accept()
{
    // Focus leaves any editor first, so that it commits what it holds.
    setFocus();
    // Starts as true, so a dialog without handlers can be accepted; one handler that writes false
    // is enough to keep it open.
    bool accept = true;
    acceptRequested.emit(true, &accept);
    // Read after the handlers and the focus change, since either may have led to OK being
    // disabled. The test also stops a call to accept() that did not come from the button.
    if (accept && m_form->m_okButton->isEnabled())
        QDialog::accept();
}

// Push buttons in a QDialog are auto-default, so the base handler could turn Return into a click
// on one of them; returning early prevents that. Other keys go on, and Escape still rejects the
// dialog.
void DialogQWidget::keyPressEvent(QKeyEvent* event)
{
    // No default button: a Return that no editor took does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void DialogQWidget::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    // Both the cap's geometry and the event position are in the dialog's coordinates, so they
    // compare directly. A press on the close button is consumed by that button and starts no drag.
    if (event->button() == Qt::LeftButton && m_form->m_topCap->geometry().contains(event->pos())) {
        m_pressPosition = event->pos();
        m_dragging = true;
    }
}

void DialogQWidget::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    // The grab point stays under the cursor: pressed at (30, 10) inside the window, with the
    // cursor now at (180, 150) on the screen, the window moves to (150, 140).
    if (m_dragging)
        move(event->globalPos() - m_pressPosition);
}

void DialogQWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

} // namespace kvon
