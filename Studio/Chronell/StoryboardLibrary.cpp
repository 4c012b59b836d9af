#include "StoryboardLibrary.h"

#include <Oriv_Chronell/TimelineModelQt.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <set>

namespace kvon {

namespace {

const int kStoryboardIdRole = Qt::UserRole;

} // namespace

QString StoryboardLibrary::m_userStoryboardImportExportFolder;

StoryboardLibrary::StoryboardLibrary(const QString& userFolder, QWidget* parent)
    : QWidget(parent), m_userFolder(userFolder), m_list(new QListWidget(this))
{
    if (m_userStoryboardImportExportFolder.isEmpty())
        m_userStoryboardImportExportFolder = userFolder;
    setObjectName(QStringLiteral("StoryboardLibrary"));
    m_list->setObjectName(QStringLiteral("lwStoryboards"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = new QPushButton(tr("New Storyboard"), this);
    add->setObjectName(QStringLiteral("pbNewStoryboard"));
    auto* import = new QPushButton(tr("Import..."), this);
    import->setObjectName(QStringLiteral("pbImportStoryboards"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(import);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { addNewStoryboard(); });
    connect(import, &QPushButton::clicked, this, &StoryboardLibrary::importStoryboardsClicked);
    connect(m_list, &QListWidget::itemActivated, this, &StoryboardLibrary::onRowActivated);
}

StoryboardLibrary::~StoryboardLibrary() = default;

void StoryboardLibrary::setModel(TimelineModelQt* model)
{
    if (m_model == model)
        return;
    disconnect(m_listChanged);
    m_model = model;
    if (model)
        m_listChanged = connect(model, &TimelineModelQt::storyboardsChanged, this, &StoryboardLibrary::refill);
    refill();
}

TimelineModelQt* StoryboardLibrary::model() const
{
    return m_model;
}

TimelineID StoryboardLibrary::addNewStoryboard()
{
    if (!m_model)
        return TimelineID();
    const std::vector<std::string> names = m_model->getStoryboardNames();
    const std::set<std::string> taken(names.begin(), names.end());
    std::string name;
    for (int n = 1;; ++n) {
        name = tr("Storyboard %1").arg(n).toStdString();
        if (!taken.count(name))
            break;
    }
    Storyboard* made = m_model->addStoryboard(name);
    if (!made)
        return TimelineID();
    const TimelineID id = made->id;
    m_model->setCurrentStoryboard(id);
    m_model->undoCheckpoint(L"Add storyboard", id);
    return id;
}

void StoryboardLibrary::changeStoryboardName(const TimelineID& id, const QString& name)
{
    StoryboardQt* board = m_model ? m_model->getStoryboardById(id) : nullptr;
    const std::string utf8 = name.toStdString();
    // An empty name would leave the storyboard without a label anywhere.
    if (!board || utf8.empty() || board->name == utf8)
        return;
    board->setName(utf8);
    m_model->undoCheckpoint(L"Rename storyboard", id);
    refill();
}

void StoryboardLibrary::changeStoryboardDuration(const TimelineID& id, double seconds)
{
    StoryboardQt* board = m_model ? m_model->getStoryboardById(id) : nullptr;
    if (!board || board->duration() == seconds)
        return;
    board->setDuration(seconds);
    m_model->undoCheckpoint(L"Change storyboard duration", id);
}

void StoryboardLibrary::exportStoryboard(const TimelineID& id, const QString& caption)
{
    StoryboardQt* board = m_model ? m_model->getStoryboardById(id) : nullptr;
    if (!board)
        return;
    // The name proposes the file's; what could leave the folder goes.
    QString name = QString::fromStdString(board->name).trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("Storyboard"));
    const QString proposed = QDir(m_userStoryboardImportExportFolder).filePath(name + QStringLiteral(".json"));
    QString path = QFileDialog::getSaveFileName(this, caption, proposed, tr("JSON (*.json)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    std::string error;
    if (!m_model || !m_model->exportStoryboard(id, path.toUtf8().toStdString(), &error)) {
        QMessageBox::critical(this, caption,
                              tr("Failed to export Storyboard file %1: %2").arg(path, QString::fromStdString(error)));
        return;
    }
    m_userStoryboardImportExportFolder = QFileInfo(path).absolutePath();
}

QString StoryboardLibrary::getUserStoryboardImportExportFolder()
{
    return m_userStoryboardImportExportFolder;
}

void StoryboardLibrary::setUserStoryboardImportExportFolder(const QString& folder)
{
    m_userStoryboardImportExportFolder = folder;
}

void StoryboardLibrary::selectStoryboards(const std::vector<TimelineID>& ids)
{
    const std::set<TimelineID> wanted(ids.begin(), ids.end());
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setSelected(wanted.count(item->data(kStoryboardIdRole).toString().toStdString()) > 0);
    }
}

std::vector<TimelineID> StoryboardLibrary::selectedStoryboards() const
{
    std::vector<TimelineID> ids;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            ids.push_back(m_list->item(row)->data(kStoryboardIdRole).toString().toStdString());
    }
    return ids;
}

void StoryboardLibrary::refill()
{
    const std::vector<TimelineID> selected = selectedStoryboards();
    m_list->clear();
    if (!m_model)
        return;
    for (const auto& board : m_model->storyboards()) {
        auto* item = new QListWidgetItem(QString::fromStdString(board->name), m_list);
        item->setData(kStoryboardIdRole, QString::fromStdString(board->id));
    }
    selectStoryboards(selected);
}

void StoryboardLibrary::onRowActivated()
{
    QListWidgetItem* item = m_list->currentItem();
    if (m_model && item)
        m_model->setCurrentStoryboard(item->data(kStoryboardIdRole).toString().toStdString());
}

} // namespace kvon
