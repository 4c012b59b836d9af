#include "HtmlEditorWidget.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kvon {

HtmlEditorWidget::HtmlEditorWidget(QWidget* parent)
    : QWidget(parent), m_edit(new QPlainTextEdit(this)), m_columns(new QComboBox(this))
{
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

void HtmlEditorWidget::insertColumn(const QString& name)
{
    m_edit->insertPlainText(QLatin1Char('{') + name + QLatin1Char('}'));
}

} // namespace kvon
