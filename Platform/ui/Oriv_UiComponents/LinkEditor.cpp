#include "LinkEditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kvon {

LinkEditor::LinkEditor(const QStringList& names, const QStringList& displayNames, QWidget* parent)
    : QDialog(parent), m_names(names), m_edit(new QLineEdit(this)), m_attributes(new QComboBox(this))
{
    setObjectName(QStringLiteral("LinkEditor"));
    setWindowTitle(tr("Edit Link"));
    resize(520, 0);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Link (a web address or a file path; %NAME% is the value of attribute NAME):"),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_edit->setObjectName(QStringLiteral("linkEdit"));
    m_edit->setPlaceholderText(QStringLiteral("https://"));
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);
    m_attributes->setObjectName(QStringLiteral("linkAttributes"));
    m_attributes->addItem(tr("Insert Attribute"));
    for (int i = 0; i < names.size(); ++i)
        m_attributes->addItem(i < displayNames.size() && !displayNames.at(i).isEmpty() ? displayNames.at(i)
                                                                                       : names.at(i));
    m_attributes->setEnabled(!names.isEmpty());
    layout->addWidget(m_attributes);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttons);

    connect(m_attributes, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index > 0 && index <= m_names.size())
            insertAttribute(m_names.at(index - 1));
        m_attributes->setCurrentIndex(0);
        m_edit->setFocus();
    });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

LinkEditor::~LinkEditor() = default;

QString LinkEditor::getText() const
{
    return m_edit->text().trimmed();
}

void LinkEditor::setText(const QString& text)
{
    m_edit->setText(text);
}

void LinkEditor::insertAttribute(const QString& name)
{
    m_edit->insert(QLatin1Char('%') + name + QLatin1Char('%'));
}

} // namespace kvon
