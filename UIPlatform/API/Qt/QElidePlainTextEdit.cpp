#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>

#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/Qt/FadeHelpers.h>

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace kvon {
namespace uiplatform {
namespace qt {

QElidePlainTextEdit::QElidePlainTextEdit(QWidget* parent, bool useAutoTooltip)
    : QPlainTextEdit(parent)
    , m_useAutoTooltip(useAutoTooltip)
{
    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("btnEdit"));
    QGraphicsOpacityEffect& effect = getOpacityEffect(*m_editButton);
    effect.setOpacity(0.0);
    m_fade = new QPropertyAnimation(&effect, "opacity", this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::OutQuad);

    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCenterOnScroll(true);
    document()->setDocumentMargin(0);

    connect(m_editButton, &QPushButton::clicked, this, [this] { edit(true); });
    connect(this, &QPlainTextEdit::textChanged, this, &QElidePlainTextEdit::onTextChanged);
    enterDisplayMode();
    updateDisplay();
}

QElidePlainTextEdit::~QElidePlainTextEdit()
{
    // Main thread only: waiting would hang when a handler deletes this.
    editStarted.disconnect_all(false);
    editFinished.disconnect_all(false);
}

void QElidePlainTextEdit::setText(const QString& text)
{
    m_text = text;
    updateDisplay();
}

void QElidePlainTextEdit::edit(bool selectAll)
{
    if (!m_editable)
        return;
    setPlainText(m_text);
    m_editing = true;
    m_modified = false;
    m_editButton->hide();
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocus(Qt::OtherFocusReason);
    applyScrollbarRule();
    service::UITooltipManager::HideCurrentTip();
    setIsTextElided(false);

    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    scrollToLastLines();
    if (selectAll)
        QPlainTextEdit::selectAll();
    updateGeometry();
    editStarted.emit(true);
}

void QElidePlainTextEdit::accept()
{
    done(true);
}

void QElidePlainTextEdit::discard()
{
    done(false);
}

void QElidePlainTextEdit::done(bool accepted)
{
    if (!m_editable || !m_editing)
        return;
    m_editing = false;
    if (accepted)
        m_text = toPlainText().trimmed();
    enterDisplayMode();
    updateDisplay();
    m_modified = false;
    updateGeometry();
    editFinished.emit(true, accepted);
}

void QElidePlainTextEdit::enterDisplayMode()
{
    clearFocus();
    m_editButton->setVisible(m_editable);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setCursor(Qt::ArrowCursor);
}

void QElidePlainTextEdit::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    m_editButton->setVisible(editable && !m_editing);
    updateDisplay();
}

void QElidePlainTextEdit::setElideMode(bool elide)
{
    if (m_textElision == elide)
        return;
    m_textElision = elide;
    updateDisplay();
}

void QElidePlainTextEdit::setMinNumberOfLines(int lines)
{
    lines = std::max(1, lines);
    if (m_minNumberOfLines == lines)
        return;
    m_minNumberOfLines = lines;
    updateDisplay();
}

void QElidePlainTextEdit::setMaxNumberOfLines(int lines)
{
    lines = std::max(1, lines);
    if (m_maxNumberOfLines == lines)
        return;
    m_maxNumberOfLines = lines;
    updateDisplay();
}

void QElidePlainTextEdit::setAutoScrollbar(bool on)
{
    if (m_autoScrollbar == on)
        return;
    m_autoScrollbar = on;
    applyScrollbarRule();
}

void QElidePlainTextEdit::setAnimationDuration(int milliseconds)
{
    m_fade->setDuration(milliseconds);
}

int QElidePlainTextEdit::getAnimationDuration() const
{
    return m_fade->duration();
}

QString QElidePlainTextEdit::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    QPlainTextEdit::setPlaceholderText(placeholderText());
    updateDisplay();
    return placeholderText();
}

QString QElidePlainTextEdit::placeholderText() const
{
    return m_showPlaceholderOnDisabled || isEnabled() ? m_placeholder : QString();
}

void QElidePlainTextEdit::setUseAutoTooltip(bool use)
{
    m_useAutoTooltip = use;
    if (use)
        updateTooltip(m_autoTooltip);
}

void QElidePlainTextEdit::setIsTextElided(bool elided)
{
    m_textElided = elided;
    if (m_useAutoTooltip)
        updateTooltip(m_autoTooltip);
}

void QElidePlainTextEdit::updateTooltip(QString& autoTooltip)
{
    // A tooltip set by someone else is theirs.
    if (toolTip() != autoTooltip)
        return;
    autoTooltip = m_textElided ? m_text : QString();
    setToolTip(autoTooltip);
}

int QElidePlainTextEdit::lineCount() const
{
    return std::max(document()->lineCount(), document()->blockCount());
}

void QElidePlainTextEdit::updateDisplay()
{
    if (m_editing)
        return;
    setPlainText(m_text);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    const int shown = std::max(std::min(lineCount(), m_maxNumberOfLines), m_minNumberOfLines);
    for (int i = 1; i < shown; ++i)
        cursor.movePosition(QTextCursor::Down);
    cursor.movePosition(QTextCursor::EndOfLine);

    QString rest;
    if (m_textElision) {
        QTextCursor tail = cursor;
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        rest = tail.selectedText();
        tail.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);

    QString lastLine;
    if (m_text.isEmpty()) {
        lastLine = placeholderText();
        QPlainTextEdit::setPlaceholderText(lastLine);
    } else {
        lastLine = cursor.selectedText();
    }

    const QFontMetrics metrics(font());
    if (m_textElision && !m_text.isEmpty()) {
        if (!rest.isEmpty())
            lastLine += QStringLiteral("...");
        const int room = viewport()->width() - (m_editable ? m_editButton->width() : 0);
        lastLine = metrics.elidedText(lastLine, Qt::ElideRight, std::max(0, room));
        cursor.insertText(lastLine);
        setIsTextElided(toPlainText() != m_text);
    }

    double height = 0.0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += document()->documentLayout()->blockBoundingRect(block).height();
    const int contentHeight = static_cast<int>(height);
    m_contentHeight = contentHeight;

    const int halfLine = metrics.lineSpacing() / 2;
    const int x = std::min(metrics.horizontalAdvance(lastLine), width() - m_editButton->width());
    const double y = document()->documentMargin() + contentsMargins().top()
        + (contentHeight > 0 ? contentHeight - halfLine : halfLine) - m_editButton->height() / 2.0;
    m_editButton->move(x, static_cast<int>(y));
    updateGeometry();
}

void QElidePlainTextEdit::onTextChanged()
{
    updateGeometry();
    applyScrollbarRule();
    if (m_editing)
        scrollToLastLines();
}

void QElidePlainTextEdit::applyScrollbarRule()
{
    const bool asNeeded = (m_autoScrollbar || m_editing || !m_textElision) && lineCount() > m_maxNumberOfLines;
    setVerticalScrollBarPolicy(asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void QElidePlainTextEdit::scrollToLastLines()
{
    const int value = std::max(0, lineCount() - m_maxNumberOfLines);
    if (verticalScrollBar()->value() != value)
        verticalScrollBar()->setValue(value);
}

QSize QElidePlainTextEdit::sizeHint() const
{
    QSize size = QAbstractScrollArea::sizeHint();
    const QMargins margins = contentsMargins();
    const double lines = std::max<double>(m_contentHeight, fontMetrics().lineSpacing() * m_minNumberOfLines);
    size.setHeight(static_cast<int>(lines + 2 * document()->documentMargin() + margins.top() + margins.bottom()));
    return size;
}

QSize QElidePlainTextEdit::minimumSizeHint() const
{
    return sizeHint();
}

void QElidePlainTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_clickToEdit == anywhere && !m_editing) {
        edit(true);
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void QElidePlainTextEdit::wheelEvent(QWheelEvent* event)
{
    if (!m_editing && m_textElision) {
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void QElidePlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        discard();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() != Qt::ShiftModifier) {
            accept();
            return;
        }
        break;
    default:
        break;
    }
    if (m_maxCharacters >= 0 && !event->text().isEmpty()) {
        const QChar first = event->text().at(0);
        if ((first.isPrint() || first.isSpace()) && first.category() != QChar::Other_Control
            && document()->characterCount() - textCursor().selectedText().size() > m_maxCharacters)
            return;
    }
    event->setAccepted(false);
    QPlainTextEdit::keyPressEvent(event);
    if (event->isAccepted())
        m_modified = true;
}

void QElidePlainTextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_clickToEdit == anywhere && !m_editing)
        edit(true);
}

void QElidePlainTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_editing)
        done(m_modified);
}

void QElidePlainTextEdit::enterEvent(QEvent* event)
{
    fadeEditButton(true);
    QPlainTextEdit::enterEvent(event);
}

void QElidePlainTextEdit::leaveEvent(QEvent* event)
{
    fadeEditButton(false);
    QPlainTextEdit::leaveEvent(event);
}

void QElidePlainTextEdit::fadeEditButton(bool in)
{
    const QAbstractAnimation::Direction direction = in ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (m_fade->state() == QAbstractAnimation::Running) {
        m_fade->pause();
        m_fade->setDirection(direction);
        m_fade->resume();
    } else {
        m_fade->setDirection(direction);
        m_fade->start();
    }
}

void QElidePlainTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    if (m_editing)
        scrollToLastLines();
    else
        updateDisplay();
}

void QElidePlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    QString text = source->text();
    if (m_maxCharacters >= 0) {
        // The same limit as typing (which stops at maxCharacters), and the
        // selection the paste replaces frees its room.
        const int kept = toPlainText().size() - textCursor().selectedText().size();
        const int room = m_maxCharacters - kept;
        if (room <= 0)
            return;
        text = text.left(room);
    }
    textCursor().insertText(text);
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
