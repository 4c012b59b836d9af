#include <UIPlatform/API/Qt/EditableTextQWidget.h>

#include <UIPlatform/API/Qt/Validators.h>

#include <Oriv_Platform/Log.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStyle>
#include <QTimer>
#include <QVariant>

namespace kvon::uiplatform::qt {

EditableTextQWidget::EditableTextQWidget(QWidget* parent)
    : QElideLineEdit(parent, true)
{
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignRight);
    setFrame(false);
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    QObject::connect(this, &QLineEdit::returnPressed, this, [this] {
        if (isReadOnly())
            return;
        m_changed = true;
        onTextEdited();
    });
    QObject::connect(this, &QElideLineEdit::escPressed, this, [this] {
        if (isReadOnly())
            return;
        m_changed = false;
        QLineEdit::setText(m_savedText);
        clearFocus();
    });
}

EditableTextQWidget::~EditableTextQWidget()
{
    textCommitted.disconnect_all(false);
    focusChanged.disconnect_all(false);
    mousePressed.disconnect_all(false);
}

void EditableTextQWidget::setEditableText(const std::string& text, bool)
{
    QElideLineEdit::setText(QString::fromStdString(text));
}

std::string EditableTextQWidget::getText() const
{
    return text().toStdString();
}

void EditableTextQWidget::setDisplayText(const std::string& text)
{
    QElideLineEdit::setDisplayText(QString::fromStdString(text));
}

void EditableTextQWidget::setEditable(bool editable)
{
    setReadOnly(!editable);
    setProperty("editEnabled", editable);
    setStyle(QApplication::style());
}

bool EditableTextQWidget::getEditable() const
{
    return !isReadOnly();
}

void EditableTextQWidget::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    if (pattern.empty())
        return;
    const QRegExp expression(QString::fromStdString(pattern), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive,
                             QRegExp::RegExp);
    if (!expression.isValid()) {
        // A broken pattern must not let arbitrary text through to the property.
        KVON_LOG(kvon::Log::Error, L"Invalid validation pattern \"" << QString::fromStdString(pattern).toStdWString()
                                                                    << L"\": " << expression.errorString().toStdWString());
        setValidator(new Validators::RejectAllValidator(this));
        return;
    }
    setValidator(new QRegExpValidator(expression, this));
}

void EditableTextQWidget::mousePressEvent(QMouseEvent* event)
{
    mousePressed.emit(true);
    QElideLineEdit::mousePressEvent(event);
    if (m_selectOnPress) {
        m_selectOnPress = false;
        selectAll();
    }
}

void EditableTextQWidget::focusInEvent(QFocusEvent* event)
{
    if (isReadOnly())
        return;
    m_savedText = text();
    update();
    QElideLineEdit::focusInEvent(event);
    focusChanged.emit(true, true);
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnPress = true;
    else
        selectAll();
}

void EditableTextQWidget::focusOutEvent(QFocusEvent* event)
{
    if (isReadOnly())
        return;
    update();
    const QString refused = m_changed ? refusal() : QString();
    if (!refused.isEmpty()) {
        m_changed = false;
        QLineEdit::setText(m_savedText);
    }
    QElideLineEdit::focusOutEvent(event);
    onTextEdited();
    focusChanged.emit(true, false);
    // Once the focus has moved on: a tip hides on any focus change.
    if (!refused.isEmpty())
        QTimer::singleShot(0, this, [this, refused] { Validators::ShowRefused(this, refused); });
}

void EditableTextQWidget::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const QString refused = refusal();
        if (!refused.isEmpty()) {
            m_changed = false;
            QLineEdit::setText(m_savedText);
            selectAll();
            Validators::ShowRefused(this, refused);
            return;
        }
    }
    QElideLineEdit::keyPressEvent(event);
}

QString EditableTextQWidget::refusal() const
{
    const QValidator* checker = validator();
    if (!checker)
        return QString();
    QString typed = text();
    int position = 0;
    if (checker->validate(typed, position) == QValidator::Acceptable)
        return QString();
    return Validators::RangeMessageOf(checker, -1, m_rangeSuffix);
}

void EditableTextQWidget::updateTooltip(QString& autoTooltip)
{
    const QVariant use = property("uiplatform_autotooltip");
    if (!use.isValid() || use.toBool())
        QElideLineEdit::updateTooltip(autoTooltip);
}

void EditableTextQWidget::onTextEdited()
{
    if (m_changed) {
        m_changed = false;
        resetDisplayText();
        textCommitted.emit(true, text().toStdString());
    }
    clearFocus();
}

} // namespace kvon::uiplatform::qt
