#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldQWidget.h>

#include <QChildEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

namespace kvon {

namespace {
QHBoxLayout* inputWidgetFieldBox(QWidget* on, const char* name)
{
    auto* layout = on ? new QHBoxLayout(on) : new QHBoxLayout();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

InputWidgetFieldQWidget::InputWidgetFieldQWidget()
{
    setObjectName(QStringLiteral("InputWidgetFieldQWidget"));
    resize(400, 100);
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = inputWidgetFieldBox(this, "horizontalLayout");
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("m_leftSpacer"));
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* leftLayout = inputWidgetFieldBox(left, "horizontalLayout_3");
    m_statusBar = new QWidget(left);
    m_statusBar->setObjectName(QStringLiteral("m_statusBar"));
    leftLayout->addWidget(m_statusBar);
    leftLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(left);
    m_content = new QFrame(this);
    m_content->setObjectName(QStringLiteral("m_content"));
    m_content->setFrameShape(QFrame::StyledPanel);
    m_content->setFrameShadow(QFrame::Raised);
    m_content->installEventFilter(this);
    auto* contentLayout = new QHBoxLayout(m_content);
    contentLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_childrenLayout = inputWidgetFieldBox(nullptr, "m_childrenHorizontalLayout");
    contentLayout->addLayout(m_childrenLayout);
    outer->addWidget(m_content);
    m_lock = new QToolButton(this);
    m_lock->setObjectName(QStringLiteral("m_lock"));
    m_lock->setCheckable(true);
    m_lock->setFocusPolicy(Qt::NoFocus);
    m_lock->hide();
    outer->addWidget(m_lock);
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("m_rightSpacer"));
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    outer->addWidget(right);
    connect(m_lock, &QToolButton::clicked, this, [this](bool checked) { toggleLock(checked); });
}

InputWidgetFieldQWidget::~InputWidgetFieldQWidget() = default;

int InputWidgetFieldQWidget::spacing() const
{
    return m_childrenLayout->spacing();
}

void InputWidgetFieldQWidget::setSpacing(int spacing)
{
    m_childrenLayout->setSpacing(spacing);
}

void InputWidgetFieldQWidget::refocus()
{
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (!target->hasFocus())
        target->setFocus(Qt::TabFocusReason);
}

void InputWidgetFieldQWidget::toggleLock(bool locked)
{
    if (locked)
        setFocus(Qt::TabFocusReason);
    refocus();
    lockToggled.emit(true, locked);
}

bool InputWidgetFieldQWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!m_lock->isHidden() && key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_L) {
            // Only the key press acts, so that one stroke toggles once.
            if (event->type() == QEvent::KeyPress)
                toggleLock(!m_lock->isChecked());
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        focusNextChild();
        return true;
    case QEvent::ToolTip:
        hintsRequested.emit(true);
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void InputWidgetFieldQWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool handled = false;
    returnPressed.emit(true, handled);
    event->setAccepted(handled);
    refocus();
}

bool InputWidgetFieldQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::ChildAdded) {
        auto* added = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (added) {
            const QList<QWidget*> inner = added->findChildren<QWidget*>();
            for (auto it = inner.rbegin(); it != inner.rend(); ++it)
                if ((*it)->focusPolicy() & Qt::TabFocus) {
                    added->setFocusPolicy(Qt::NoFocus);
                    break;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InputWidgetFieldQWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace kvon
