#include "LineEditButton.h"

#include <QActionEvent>
#include <QMenu>
#include <QResizeEvent>

namespace kvon {

struct LineEditButton::Private {
    int radius = 0;
    QToolButton* button = nullptr;
    ButtonPosition position = RightInside;
    bool visible = true;
    QMargins baseMargins;
};

LineEditButton::LineEditButton(QWidget* parent)
    : LineEditButton(QString(), parent)
{
}

LineEditButton::LineEditButton(const QString& contents, QWidget* parent)
    : QLineEdit(contents, parent)
    , d(std::make_unique<Private>())
{
    d->button = new QToolButton(this);
    d->button->setCursor(Qt::ArrowCursor);
    d->button->setAutoRaise(true);
    d->button->setPopupMode(QToolButton::MenuButtonPopup);
    d->button->setFocusPolicy(Qt::NoFocus);
    d->baseMargins = d->button->contentsMargins();
    setButtonPosition(RightInside);
    connect(d->button, &QToolButton::clicked, this, &LineEditButton::buttonClicked);
}

LineEditButton::~LineEditButton() = default;

QToolButton* LineEditButton::button() const { return d->button; }
QIcon LineEditButton::buttonIcon() const { return d->button->icon(); }
bool LineEditButton::isButtonAutoRaise() const { return d->button->autoRaise(); }
void LineEditButton::setButtonAutoRaise(bool flag) { d->button->setAutoRaise(flag); }
void LineEditButton::setButtonPopupMode(QToolButton::ToolButtonPopupMode mode) { d->button->setPopupMode(mode); }
QMenu* LineEditButton::menu() const { return d->button->menu(); }
void LineEditButton::setMenu(QMenu* menu) { d->button->setMenu(menu); }
LineEditButton::ButtonPosition LineEditButton::buttonPosition() const { return d->position; }
bool LineEditButton::isButtonVisible() const { return d->visible; }
int LineEditButton::roundedCornerRadius() const { return d->radius; }

void LineEditButton::setButtonIcon(const QIcon& icon)
{
    d->button->setIcon(icon);
}

void LineEditButton::setButtonVisible(bool visible)
{
    d->visible = visible;
    d->button->setVisible(visible && d->position != None);
}

void LineEditButton::setRoundedCornerRadius(int radius)
{
    if (radius < 0 || radius == d->radius)
        return;
    d->radius = radius;
    setButtonPosition(d->position);
}

void LineEditButton::buttonSize(int& width, int& side) const
{
    const int h = testAttribute(Qt::WA_Resized) ? height() : sizeHint().height();
    side = qMin(d->button->sizeHint().width(), h);
    // Room for the menu arrow.
    width = side + (d->button->actions().isEmpty() ? 0 : 8);
}

void LineEditButton::setButtonPosition(ButtonPosition position)
{
    d->position = position;
    int w = 0, s = 0;
    buttonSize(w, s);

    QString sheet = QStringLiteral(" QLineEdit {");
    QMargins margins = d->baseMargins;
    switch (position) {
    case RightOutside:
        margins.setRight(margins.right() + w + 4);
        break;
    case RightInside:
        sheet += QStringLiteral(" padding: 2px %1px 2px 2px;").arg(w);
        break;
    case LeftOutside:
        margins.setLeft(margins.left() + w + 3);
        break;
    case LeftInside:
        sheet += QStringLiteral(" padding: 2px 2px 2px %1px;").arg(w);
        break;
    case None:
        break;
    }
    setContentsMargins(margins);
    if (d->radius > 0)
        sheet += QStringLiteral(" border: 1px solid gray; border-radius: %1px;").arg(d->radius);
    sheet += QStringLiteral(" }");
    setStyleSheet(sheet);
    updateButtonGeometry(w, s);
    update();
}

void LineEditButton::updateButtonGeometry(int width, int height)
{
    if (d->position == None) {
        d->button->hide();
        return;
    }
    if (!d->visible)
        return;
    d->button->show();
    const QRect r = rect();
    switch (d->position) {
    case RightInside:
        d->button->setGeometry(r.right() - width - 1, r.top() + 1, width, height - 2);
        break;
    case RightOutside:
        d->button->setGeometry(r.right() - width - 2, r.top(), width, height);
        break;
    case LeftInside:
        d->button->setGeometry(r.left() + 1, r.top() + 1, width, height - 2);
        break;
    default:
        d->button->setGeometry(r.left() + 2, r.top(), width, height);
        break;
    }
}

void LineEditButton::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    int w = 0, s = 0;
    buttonSize(w, s);
    updateButtonGeometry(w, s);
}

void LineEditButton::actionEvent(QActionEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
        d->button->insertAction(event->before(), event->action());
        setButtonPosition(d->position);
        break;
    case QEvent::ActionRemoved:
        d->button->removeAction(event->action());
        setButtonPosition(d->position);
        break;
    default:
        QLineEdit::actionEvent(event);
        break;
    }
}

} // namespace kvon
