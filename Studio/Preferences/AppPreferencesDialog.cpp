#include "AppPreferencesDialog.h"

#include "IAppPreferencesPageHandler.h"

#include <Oriv_Platform/Log.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>

namespace kvon {

struct AppPreferencesDialog::Private {
    QListWidget* pageList = nullptr;
    QStackedWidget* pageStack = nullptr;
    // Keyed by the page's identity; the handlers are the pages themselves.
    std::map<QWidget*, IAppPreferencesPageHandler*> handlers;
};

AppPreferencesDialog::AppPreferencesDialog(QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
    , d(std::make_unique<Private>())
{
    setWindowTitle(tr("Application Options"));
    resize(500, 300);

    d->pageList = new QListWidget(this);
    d->pageList->setObjectName(QStringLiteral("pageList"));
    d->pageList->setViewMode(QListView::ListMode);
    d->pageList->setMovement(QListView::Static);
    d->pageList->setMaximumWidth(128);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(2);
    d->pageList->setSizePolicy(policy);
    connect(d->pageList, &QListWidget::currentItemChanged, this, &AppPreferencesDialog::changePage);

    d->pageStack = new QStackedWidget(this);
    d->pageStack->setObjectName(QStringLiteral("pageStack"));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AppPreferencesDialog::validateAndClose);
    // reject() reaches the pages' cancel(), also for Escape and the close button.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &AppPreferencesDialog::reset);

    auto* row = new QHBoxLayout;
    row->addWidget(d->pageList, 0);
    row->addWidget(d->pageStack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addWidget(buttons);
}

AppPreferencesDialog::~AppPreferencesDialog() = default;

bool AppPreferencesDialog::addPreferencePage(QWidget* page, IAppPreferencesPageHandler* handler)
{
    if (!page || !handler)
        return false;
    if (findPageByTitle(page->windowTitle())) {
        KVON_LOG(Log::Warning,
                 "AppPreferencesDialog : Unable to add preference page with window title of existing page.");
        return false;
    }
    d->handlers[page] = handler;
    d->pageStack->addWidget(page);
    auto* item = new QListWidgetItem(page->windowTitle(), d->pageList);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (d->pageList->count() == 1)
        d->pageList->setCurrentRow(0);
    handler->load();
    return true;
}

void AppPreferencesDialog::showPreferencePage(QWidget* page)
{
    if (!d->handlers.count(page))
        return;
    const QList<QListWidgetItem*> items = d->pageList->findItems(page->windowTitle(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (items.isEmpty()) {
        KVON_LOG(Log::Warning, "AppPreferencesDialog : Unknown preference page.");
        return;
    }
    if (items.size() > 1)
        KVON_LOG(Log::Warning, "AppPreferencesDialog : More than one preferences page with the same title.");
    d->pageList->setCurrentItem(items.first());
}

QWidget* AppPreferencesDialog::findPageByTitle(const QString& title)
{
    for (int i = 0; i < d->pageStack->count(); ++i) {
        QWidget* page = d->pageStack->widget(i);
        if (page->windowTitle() == title)
            return page;
    }
    return nullptr;
}

void AppPreferencesDialog::changePage(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidgetItem* item = current ? current : previous;
    if (item)
        d->pageStack->setCurrentIndex(d->pageList->row(item));
}

void AppPreferencesDialog::validateAndClose()
{
    for (const auto& [page, handler] : d->handlers) {
        QString message;
        if (!handler->validate(message)) {
            showPreferencePage(page);
            if (!message.isEmpty())
                QMessageBox::information(this, tr("Validation Warning"), message, QMessageBox::Ok);
            return;
        }
    }
    bool applied = true;
    for (const auto& entry : d->handlers)
        applied = entry.second->apply() && applied;
    if (applied)
        accept();
}

void AppPreferencesDialog::reset()
{
    for (const auto& entry : d->handlers)
        entry.second->restoreDefaults();
}

void AppPreferencesDialog::reject()
{
    StylizedDialog::reject();
    cancel();
}

void AppPreferencesDialog::cancel()
{
    for (const auto& entry : d->handlers)
        entry.second->cancel();
}

} // namespace kvon
