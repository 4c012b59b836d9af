/*
 * Lets the user type or browse for a source file and connects to it through the data provider
 * given at construction. Both ways of entering a path end in the same text field, whose changes
 * are announced with readyForConnectChanged(). Readiness, connecting and the source name all start
 * from the trimmed path in filePath().
 */
#include "FileConnectionWidget.h"

#include "DataSourceExplorer.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

// The provider is moved into the member, so the parameter is empty in the body and later code has
// to use m_provider.
FileConnectionWidget::FileConnectionWidget(api::CoreModel* model, std::shared_ptr<api::IDataProvider> provider,
                                           QWidget* parent)
    : ConnectionWidget(QStringLiteral("FileConnectionWidget"), model, parent)
    , m_provider(std::move(provider))
{
    setObjectName(QStringLiteral("FileConnectionWidget"));
    resize(401, 400);
    setWindowTitle(QStringLiteral("FileConnectionWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("openFileFrame"));
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QCoreApplication::translate("FileConnectionWidget", "Source file:"), frame);
    label->setObjectName(QStringLiteral("label_2"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setFont(formFont());
    row->addWidget(label);
    m_filePath = new QLineEdit(frame);
    m_filePath->setObjectName(QStringLiteral("leFilePath"));
    row->addWidget(m_filePath);
    auto* browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    browse->setMinimumWidth(30);
    browse->setMaximumWidth(30);
    browse->setFont(label->font());
    row->addWidget(browse);
    layout->addWidget(frame);
    layout->addStretch();

    connect(browse, &QPushButton::clicked, this, &FileConnectionWidget::onBrowseClicked);
    // textChanged also fires for setText(), so a path picked with the browse button is announced
    // just like a typed one.
    connect(m_filePath, &QLineEdit::textChanged, this, &FileConnectionWidget::onFilePathChanged);
}

FileConnectionWidget::~FileConnectionWidget() = default;

// Spaces around a pasted path are dropped: "  /data/roads " gives "/data/roads".
QString FileConnectionWidget::filePath() const
{
    return m_filePath->text().trimmed();
}

bool FileConnectionWidget::isReadyForConnect() const
{
    // Looks at the disk on each call, so the answer can change while the text stays the same.
    return File::IsFile(filePath().toStdWString());
}

bool FileConnectionWidget::connectToSource(const Sink& sink)
{
    // Cleared before the checks, so an attempt that is refused does not keep the messages of the
    // previous one.
    m_errors.clear();
    if (!isReadyForConnect() || !m_provider)
        return false;
    // Messages are collected in the order the provider reports them, and each is copied into a
    // QString, so the provider's buffer need not outlive the call.
    return m_provider->fileConnect(model(), sink, filePath().toStdWString(), [this](const wchar_t* error) {
        m_errors.append(QString::fromWCharArray(error));
        return true;
    });
}

QString FileConnectionWidget::sourceName() const
{
    return QString::fromStdWString(File::FileName(filePath().toStdWString()));
}

void FileConnectionWidget::onBrowseClicked()
{
    const QString start = KvonApplication::Instance() ? KvonApplication::Instance()->GetUserDataSourcePath() : QString();
    const QString filter = m_provider ? DataSourceExplorer::fileFilterText(*m_provider) : QString();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Select File"), start, filter);
    // Cancelling the dialog returns a null string; the path entered before then stays in place.
    if (!chosen.isNull())
        m_filePath->setText(chosen);
}

// The signal carries no state, and it is sent for every change of the text, whether or not a file
// exists there; receivers ask isReadyForConnect().
void FileConnectionWidget::onFilePathChanged(const QString&)
{
    Q_EMIT readyForConnectChanged();
}

} // namespace kvon
