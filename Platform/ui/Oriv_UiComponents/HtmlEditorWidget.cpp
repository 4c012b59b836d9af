#include "HtmlEditorWidget.h"

#include "MarkupHighlighter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kvon {

HtmlEditorWidget::HtmlEditorWidget(QWidget* parent)
    : QWidget(parent), m_edit(new QPlainTextEdit(this)), m_highlighter(new MarkupHighlighter(this)),
      m_columns(new QComboBox(this))
{
    m_edit->installEventFilter(this);
    m_edit->setObjectName(QStringLiteral("htmlText"));
    m_columns->setObjectName(QStringLiteral("htmlColumns"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_columns);
    layout->addWidget(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &HtmlEditorWidget::textChanged);
    connect(m_columns, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index > 0 && index <= m_names.size())
            insertColumn(m_names.at(index - 1));
        m_columns->setCurrentIndex(0);
    });
    setColumns({}, {});
}

HtmlEditorWidget::~HtmlEditorWidget() = default;

void HtmlEditorWidget::setColumns(const QStringList& names, const QStringList& displayNames)
{
    m_names = names;
    m_columns->clear();
    m_columns->addItem(tr("Insert Attribute"));
    for (int i = 0; i < names.size(); ++i)
        m_columns->addItem(i < displayNames.size() && !displayNames.at(i).isEmpty() ? displayNames.at(i) : names.at(i));
    m_columns->setEnabled(!names.isEmpty());
}

QString HtmlEditorWidget::getText() const
{
    return m_edit->toPlainText();
}

void HtmlEditorWidget::setPlainText(const QString& text)
{
    m_edit->setPlainText(text);
}

void HtmlEditorWidget::clear()
{
    m_edit->clear();
}

void HtmlEditorWidget::setTextColor(const QColor& color)
{
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, color);
    m_edit->setPalette(p);
}

void HtmlEditorWidget::setHtmlHighlighting(bool on)
{
    m_highlighter->setDocument(on ? m_edit->document() : nullptr);
}

bool HtmlEditorWidget::htmlHighlighting() const
{
    return m_highlighter->document() != nullptr;
}

void HtmlEditorWidget::setPlaceHolderText(const QString& text)
{
    m_edit->clear();
    m_edit->setPlaceholderText(text);
}

void HtmlEditorWidget::removePlaceHolderText()
{
    m_edit->setPlaceholderText(QString());
}

bool HtmlEditorWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            Q_EMIT editingStarted();
        // The attribute list's popup takes the focus only for a moment.
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Q_EMIT editingFinished();
    }
    return QWidget::eventFilter(watched, event);
}

void HtmlEditorWidget::insertColumn(const QString& name)
{
    m_edit->insertPlainText(QLatin1Char('{') + name + QLatin1Char('}'));
}

} // namespace kvon
