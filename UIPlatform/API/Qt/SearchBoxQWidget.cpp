#include "SearchBoxQWidget.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace kvon::uiplatform::qt {

SearchBoxQWidget::SearchBoxQWidget(QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Form>())
{
    buildForm();
    m_keystrokeTimer.setSingleShot(true);
    connect(&m_keystrokeTimer, &QTimer::timeout, this, [this] { report(); });
    connect(m_ui->text, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    connect(m_ui->text, &QLineEdit::returnPressed, this, [this] { report(); });
    connect(m_ui->resetButton, &QPushButton::clicked, this, [this] {
        resetText();
        m_ui->text->setFocus();
    });
    connect(m_ui->popupButton, &QPushButton::clicked, this, [this] { popupButtonClicked.emit(true); });
    m_ui->text->installEventFilter(this);
    updateResetButton();
}

SearchBoxQWidget::~SearchBoxQWidget()
{
    m_ui->text->removeEventFilter(this);
}

void SearchBoxQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchBoxQWidget"));
    resize(521, 113);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QCoreApplication::translate("SearchBoxQWidget", "Search"));

    Form& ui = *m_ui;
    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    ui.label = new QElideLabel(this);
    ui.label->setObjectName(QStringLiteral("m_Label"));
    ui.label->setMinimumSize(20, 20);
    ui.horizontalLayout->addWidget(ui.label);

    ui.text = new QLineEdit(this);
    ui.text->setObjectName(QStringLiteral("m_Text"));
    ui.text->setMinimumSize(0, 0);
    ui.text->setClearButtonEnabled(false);
    ui.text->setPlaceholderText(QCoreApplication::translate("SearchBoxQWidget", "Search..."));
    ui.text->setFocusPolicy(Qt::StrongFocus);
    ui.text->setMaxLength(300);
    ui.horizontalLayout->addWidget(ui.text);

    ui.resetButton = new QPushButton(this);
    ui.resetButton->setObjectName(QStringLiteral("m_ResetButton"));
    ui.resetButton->setFlat(true);
    ui.resetButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui.resetButton->setMinimumSize(20, 20);
    ui.horizontalLayout->addWidget(ui.resetButton);

    ui.popupButton = new QPushButton(this);
    ui.popupButton->setObjectName(QStringLiteral("m_PopupButton"));
    ui.popupButton->setFlat(true);
    ui.popupButton->setCheckable(true);
    ui.popupButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui.popupButton->setFocusPolicy(Qt::NoFocus);
    ui.popupButton->hide();
    ui.horizontalLayout->addWidget(ui.popupButton);

    ui.spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    ui.horizontalLayout->addItem(ui.spacer);

    setFocusProxy(ui.text);
}

std::string SearchBoxQWidget::getText() const
{
    return m_ui->text->text().toStdString();
}

void SearchBoxQWidget::setText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (value != m_ui->text->text())
        m_ui->text->setText(value);
}

std::string SearchBoxQWidget::getHintText() const
{
    return m_ui->text->placeholderText().toStdString();
}

void SearchBoxQWidget::setHintText(const std::string& text)
{
    m_ui->text->setPlaceholderText(QString::fromStdString(text));
}

void SearchBoxQWidget::resetText()
{
    if (m_ui->text->text().isEmpty())
        return;
    m_ui->text->clear();
    report();
}

void SearchBoxQWidget::onTextChanged()
{
    m_textDirty = true;
    updateResetButton();
    if (!m_fireOnEachKeystroke)
        return;
    if (m_keystrokeFireDelay > 0)
        m_keystrokeTimer.start(static_cast<int>(m_keystrokeFireDelay));
    else
        report();
}

void SearchBoxQWidget::report()
{
    if (!m_textDirty)
        return;
    m_textDirty = false;
    textCommitted.emit(true, getText());
}

void SearchBoxQWidget::setResetButtonEnabled(bool enabled)
{
    m_resetButtonEnabled = enabled;
    updateResetButton();
}

void SearchBoxQWidget::updateResetButton()
{
    m_ui->resetButton->setVisible(m_resetButtonEnabled && !m_ui->text->text().isEmpty());
}

bool SearchBoxQWidget::isPopupButtonEnabled() const
{
    return m_ui->popupButton->isVisible();
}

void SearchBoxQWidget::setPopupButtonEnabled(bool enabled)
{
    m_ui->popupButton->setVisible(enabled);
}

bool SearchBoxQWidget::isPopupButtonChecked() const
{
    return m_ui->popupButton->isChecked();
}

void SearchBoxQWidget::setPopupButtonChecked(bool checked)
{
    m_ui->popupButton->setChecked(checked);
}

bool SearchBoxQWidget::spacerEnabled() const
{
    return m_ui->spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
}

void SearchBoxQWidget::setSpacerEnabled(bool enabled)
{
    m_ui->spacer->changeSize(0, height(), enabled ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                             QSizePolicy::Minimum);
    m_ui->horizontalLayout->invalidate();
}

void SearchBoxQWidget::setStateProperty(const char* name, bool value)
{
    const auto apply = [name, value](QWidget* widget) {
        widget->setProperty(name, value);
        QtUtils::Restyle(widget);
    };
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        apply(child);
    apply(this);
}

bool SearchBoxQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->text) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                resetText();
                return true;
            }
            break;
        case QEvent::FocusIn:
            setStateProperty("hasFocus", true);
            if (m_hideLabelOnEdit)
                m_ui->label->hide();
            focusChanged.emit(true, true);
            break;
        case QEvent::FocusOut:
            setStateProperty("hasFocus", false);
            if (m_hideLabelOnEdit && m_ui->text->text().isEmpty())
                m_ui->label->show();
            report();
            focusChanged.emit(true, false);
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SearchBoxQWidget::enterEvent(QEvent* event)
{
    setStateProperty("isHovered", true);
    QFrame::enterEvent(event);
}

void SearchBoxQWidget::leaveEvent(QEvent* event)
{
    setStateProperty("isHovered", false);
    QFrame::leaveEvent(event);
}

} // namespace kvon::uiplatform::qt
