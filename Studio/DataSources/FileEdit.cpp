#include "FileEdit.h"

#include <Oriv_Platform/Files/File.h>

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kvon {

FileEdit::FileEdit(const QString& original, QWidget* parent)
    : QWidget(parent)
    , m_original(original)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setMaximumWidth(16);
    layout->addWidget(m_edit);
    layout->addWidget(browse);
    setFocusProxy(m_edit);
    connect(browse, &QPushButton::clicked, this, &FileEdit::onFileDialog);
}

FileEdit::~FileEdit() = default;

void FileEdit::onFileDialog()
{
    const QString extension = QString::fromStdWString(File::GetExtensionName(m_original.toStdWString(), true));
    const QString filter = tr("Matching Original (*%0)").arg(extension);
    const QString chosen = QFileDialog::getOpenFileName(this, m_original, m_original, filter);
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
    // Committed as if the user had pressed Return, also after a cancel.
    m_edit->setFocus();
    QApplication::postEvent(m_edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("Return")));
}

} // namespace kvon
