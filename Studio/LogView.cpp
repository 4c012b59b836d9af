#include <Studio/LogView.h>

#include <Studio/LogModel.h>

#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QUrl>

namespace kvon {

LogView::LogView(LogModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(model);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->sort(0, Qt::DescendingOrder); // newest on top

    setModel(m_proxy);
    setSortingEnabled(true);
    sortByColumn(0, Qt::DescendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setContextMenuPolicy(Qt::ActionsContextMenu);

    QAction* clearAction = new QAction(tr("Clear Log"), this);
    connect(clearAction, &QAction::triggered, this, &LogView::onClear);
    addAction(clearAction);

    QAction* openAction = new QAction(tr("Open Log File"), this);
    connect(openAction, &QAction::triggered, this, &LogView::onOpenInEditor);
    addAction(openAction);

    QAction* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);

    for (Log::Level level = Log::Fatal; level >= Log::Trace; --level) {
        QAction* action = new QAction(QString::fromStdWString(Log::LevelString(level)), this);
        if (model)
            action->setIcon(model->levelIcon(level));
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::triggered, this, &LogView::onLevel);
        addAction(action);
        m_levelActions.append(action);
    }

    onLevel();
}

LogView::~LogView() = default;

void LogView::onClear()
{
    if (m_model)
        m_model->clear();
}

void LogView::onOpenInEditor()
{
    const KvonApplication* app = KvonApplication::Instance();
    const QString fileName = app ? app->GetAppLogFileName() : QString();
    // A file URL handed to the desktop's opener: no shell sees the name.
    if (!fileName.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        return;

    const QString appName = app ? app->GetApplicationName() : QCoreApplication::applicationName();
    QMessageBox::warning(this, tr("Opening Log File Failed"),
                         tr("%1 cannot open the log file %2. This may be because no application is "
                            "configured to open files of this type.")
                             .arg(appName, fileName),
                         QMessageBox::Ok);
}

void LogView::onLevel()
{
    QStringList names;
    for (const QAction* action : qAsConst(m_levelActions)) {
        if (action->isChecked())
            names.append(QRegularExpression::escape(action->text()));
    }
    m_proxy->setFilterKeyColumn(1);
    // With nothing checked "^()$" matches no level name: the table is empty.
    m_proxy->setFilterRegularExpression(QStringLiteral("^(") + names.join(QLatin1Char('|')) + QStringLiteral(")$"));
}

} // namespace kvon
