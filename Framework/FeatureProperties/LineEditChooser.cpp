#include "LineEditChooser.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kvon {

LineEditChooser::LineEditChooser(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QPushButton(tr("..."), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_button->setFixedSize(23, 18);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textEdited, this, &LineEditChooser::valueChanged);
    connect(m_button, &QPushButton::clicked, this, &LineEditChooser::chooseClicked);
}

LineEditChooser::~LineEditChooser() = default;

QString LineEditChooser::text() const
{
    return m_edit->text();
}

void LineEditChooser::setText(const QString& text)
{
    m_edit->setText(text);
}

void LineEditChooser::setChooseButtonEnabled(bool enable)
{
    m_button->setEnabled(enable);
}

} // namespace kvon
