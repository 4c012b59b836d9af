#include "StudioRecentModelsMenu.h"

#include <Framework/ActionManager.h>
#include <Framework/CityDirectory.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace kvon {

namespace {

const int kRecentModelsTextLength = 50;

// A recent-model path as a menu text: "&" shown as such, and a path longer
// than 50 characters cut in its middle folders.
QString recentModelsText(const QString& path)
{
    QString text = path;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (text.size() <= kRecentModelsTextLength)
        return text;
    const QChar separator = text.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    QStringList parts = text.split(separator);
    const QString head = parts.takeFirst() + separator + QStringLiteral("...");
    const QString tail = parts.isEmpty() ? QString() : parts.takeLast();
    QString middle;
    while (middle.size() < kRecentModelsTextLength - head.size() - tail.size() && !parts.isEmpty())
        middle.prepend(separator + parts.takeLast());
    return head + middle + separator + tail;
}

// The model's "Thumbnail.png" in its unversioned folder; empty when there is none.
QString recentModelsThumbnail(const QString& path)
{
    api::CityInfo info;
    if (!CityDirectory::cityInfo(info, path))
        return {};
    const QFileInfo file(path);
    const CityDirectory directory(file.absolutePath());
    const QString thumbnail = QStringLiteral("%1/%2").arg(directory.unverFolder(QString::fromStdWString(info.name)),
                                                          QStringLiteral("Thumbnail.png"));
    return QFileInfo::exists(thumbnail) ? thumbnail : QString();
}

} // namespace

StudioRecentModelsMenu::StudioRecentModelsMenu(StudioMainWindow& window)
    : m_window(window)
{
}

StudioRecentModelsMenu::~StudioRecentModelsMenu() = default;

void StudioRecentModelsMenu::CreateActions(ActionManager& actions)
{
    for (QAction*& slot : m_actions) {
        slot = new QAction(&m_window);
        slot->setObjectName(QStringLiteral("action_File_OpenRecent"));
        slot->setVisible(false);
        slot->setEnabled(false);
        actions.RegisterAction(slot, [](QAction* action) {
            if (StudioApp* application = StudioApp::Instance())
                application->OpenDocument(action->data().toString(), true, false, false, nullptr);
        }, {});
    }
}

void StudioRecentModelsMenu::Update()
{
    StudioApp* app = StudioApp::Instance();
    if (!app || !m_actions[0])
        return;
    const OverrideCursor cursor(Qt::WaitCursor);
    const QStringList entries = app->GetMRUStringList(QStringLiteral("Mru.Cities"));
    int placed = 0;
    for (const QString& entry : entries) {
        if (placed == SlotCount)
            break;
        QAction* action = m_actions[placed++];
        action->setText(recentModelsText(entry));
        action->setData(entry);
        action->setVisible(true);
        const QString thumbnail = recentModelsThumbnail(entry);
        action->setIcon(QIcon(thumbnail.isEmpty() ? QPixmap() : QPixmap(thumbnail)));
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_actions[slot]->setEnabled(slot < placed);
        m_actions[slot]->setVisible(slot < placed);
    }
}

} // namespace kvon
