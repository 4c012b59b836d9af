/*
 * Polls the progress registry on a timer and turns its root entries into bars, with a tree of
 * sub-entries under each. A refresh runs under the registry lock: it drops bars whose entry has
 * finished or left, adds bars for new entries, updates the rest, and then, with the lock released,
 * reports the least advanced value to the main window. Entry pointers kept between refreshes may
 * be stale, so they are looked up in the registry before they are dereferenced. Cancel requests
 * travel the other way, from a bar or the Escape key to the entry. The constructor and destructor
 * bracket the drag and drop switch on the main window.
 */
#include "ProgressDialogEx.h"

#include <Framework/DragDropEventHandlers.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_UiComponents/ProgressBarEx.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Lets a tree row carry its entry pointer in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the namespaces.
Q_DECLARE_METATYPE(kvon::Progress*)

namespace Ui {

// The dialog's form: title row with the busy animation, description line and
// the group box that holds the bars.
class ProgressDialogExClass {
public:
    QVBoxLayout* verticalLayoutMain = nullptr;
    QHBoxLayout* horizontalLayoutTitle = nullptr;
    QLabel* labelProgressMovie = nullptr;
    QLabel* labelProgressTitle = nullptr;
    QLabel* labelProgressDesc = nullptr;
    QGroupBox* groupBoxProgress = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ProgressDialogExClass"));
        dialog->resize(500, 114);
        dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        dialog->setMinimumSize(QSize(500, 60));
        dialog->setMaximumSize(QSize(600, 16777215));

        verticalLayoutMain = new QVBoxLayout(dialog);
        verticalLayoutMain->setObjectName(QStringLiteral("verticalLayoutMain"));
        verticalLayoutMain->setSpacing(6);
        verticalLayoutMain->setContentsMargins(11, 11, 11, 11);
        // Makes the dialog follow the layout's size hint, so it grows and shrinks as bars come and
        // go.
        verticalLayoutMain->setSizeConstraint(QLayout::SetFixedSize);

        horizontalLayoutTitle = new QHBoxLayout();
        horizontalLayoutTitle->setObjectName(QStringLiteral("horizontalLayoutTitle"));
        horizontalLayoutTitle->setSpacing(6);
        labelProgressMovie = new QLabel(dialog);
        labelProgressMovie->setObjectName(QStringLiteral("labelProgressMovie"));
        horizontalLayoutTitle->addWidget(labelProgressMovie);
        labelProgressTitle = new QLabel(dialog);
        labelProgressTitle->setObjectName(QStringLiteral("labelProgressTitle"));
        QFont titleFont;
        titleFont.setPointSize(9);
        titleFont.setBold(true);
        titleFont.setWeight(75);
        labelProgressTitle->setFont(titleFont);
        horizontalLayoutTitle->addWidget(labelProgressTitle);
        // Item 1 is the title: it takes the spare width and the animation keeps its own.
        horizontalLayoutTitle->setStretch(1, 1);
        verticalLayoutMain->addLayout(horizontalLayoutTitle);

        labelProgressDesc = new QLabel(dialog);
        labelProgressDesc->setObjectName(QStringLiteral("labelProgressDesc"));
        QFont descFont;
        descFont.setPointSize(7);
        descFont.setWeight(50);
        labelProgressDesc->setFont(descFont);
        verticalLayoutMain->addWidget(labelProgressDesc);

        groupBoxProgress = new QGroupBox(dialog);
        groupBoxProgress->setObjectName(QStringLiteral("groupBoxProgress"));
        groupBoxProgress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        groupBoxProgress->setFlat(true);
        verticalLayoutMain->addWidget(groupBoxProgress);
        verticalLayoutMain->setStretch(1, 1);

        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    // The label texts here are placeholders: the constructor replaces the title, puts a movie in
    // place of the first text and hides the description.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("ProgressDialogExClass", "Progress..."));
        labelProgressMovie->setText(QCoreApplication::translate("ProgressDialogExClass", "ProgressMovie"));
        labelProgressTitle->setText(QCoreApplication::translate("ProgressDialogExClass", "Progress Title"));
        labelProgressDesc->setText(QCoreApplication::translate("ProgressDialogExClass", "Progress Desc"));
        groupBoxProgress->setTitle(QString());
    }
};

} // namespace Ui

namespace kvon {

namespace {

constexpr int kProgressRefreshMs = 250;
// A full bar, 100 percent in tenths. The indeterminate value below lies above it on purpose:
// std::min then lets a measured value win, and one comparison with this maximum tells the two
// kinds apart.
constexpr int kProgressBarMaximum = 1000;
// Bar value that stands for an indeterminate entry during a refresh.
constexpr int kProgressIndeterminate = 2000;
constexpr int kProgressResizeMargin = 8;
constexpr qreal kProgressIdleOpacity = 0.75;

enum ProgressMouseMode { ProgressMouseNone = 0, ProgressMouseMoving = 1, ProgressMouseResizing = 2 };

// The registry lock for one scope, released on every path.
class ProgressRegistryLock {
public:
    ProgressRegistryLock() { Progress::LockProgressInfo(); }
    ~ProgressRegistryLock() { Progress::UnlockProgressInfo(); }
    ProgressRegistryLock(const ProgressRegistryLock&) = delete;
    ProgressRegistryLock& operator=(const ProgressRegistryLock&) = delete;
};

// Compares addresses and never dereferences the entry, so it may be asked about a pointer whose
// object is gone.
bool progressListContains(const std::vector<Progress*>& list, const Progress* entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Bar value of an entry: tenths of a percent, or kProgressIndeterminate.
int progressBarValue(const Progress* entry)
{
    if (entry->isIndeterminate())
        return kProgressIndeterminate;
    // Rounds to the nearest tenth: 42.37 percent gives 423.7, plus 0.5 is 424.2, so the bar value
    // is 424.
    return static_cast<int>(std::floor(entry->percent() * 10.0 + 0.5));
}

QString translateProgressText(const std::wstring& text)
{
    // The byte array needs a name: translate() reads through the raw pointer. Text without a
    // translation comes back unchanged.
    const QByteArray source = QString::fromStdWString(text).toUtf8();
    return QCoreApplication::translate("kvon::Progress", source.constData());
}

// The entry's description on the first line; the remaining-time estimate,
// when there is one, after it.
QString progressDescriptionText(const std::wstring& description, double remaining,
                                const std::wstring& remainingText)
{
    const QString translated = translateProgressText(description);
    // The line break is added with or without an estimate, so the text has its second line from
    // the start.
    QString text = translated + QLatin1Char('\n');
    if (remaining > 0.0) {
        if (!translated.isEmpty())
            text += QStringLiteral("    ");
        // Translated once, on first use; a language change at run time does not reach it.
        static const QString estimated =
            QCoreApplication::translate("kvon::Progress", "Estimated time remaining: ");
        text += estimated + translateProgressText(remainingText);
    }
    return text;
}

// Column-0 text of an indeterminate row: a marker that walks one step per refresh.
QString nextProgressMarker(const QString& current)
{
    static const QStringList steps = {
        QStringLiteral("        "), QStringLiteral("#       "), QStringLiteral(" #      "),
        QStringLiteral("  #     "), QStringLiteral("   #    "), QStringLiteral("    #   "),
        QStringLiteral("     #  "), QStringLiteral("      # "), QStringLiteral("       #"),
    };
    // A text that is not in the list, such as the empty text of a new row or a percentage, starts
    // at the blank step. From the last of the nine, index 8, (8 + 1) % 9 leads back to 0.
    const int index = steps.indexOf(current);
    return index < 0 ? steps.first() : steps.at((index + 1) % steps.size());
}

Progress* progressOfRow(const QTreeWidgetItem* row)
{
    // A row without an entry in this role gives null, which removeChildProgressItems treats as a
    // row to delete.
    const QVariant data = row->data(0, Qt::UserRole);
    if (data.userType() != qMetaTypeId<Progress*>())
        return nullptr;
    return data.value<Progress*>();
}

QTreeWidget* progressTreeOf(const ProgressBarEx* bar)
{
    return qobject_cast<QTreeWidget*>(bar->expandedWidget());
}

} // namespace

struct ProgressDialogEx::Private {
    std::shared_ptr<Ui::ProgressDialogExClass> ui = std::make_shared<Ui::ProgressDialogExClass>();
    QTimer* timer = nullptr;
    int mouseMode = ProgressMouseNone;
    QMovie* movie = nullptr;
    QVBoxLayout* itemsLayout = nullptr;
    // Root entries in order of arrival, each with its bar. The entries are not owned and may be
    // gone between refreshes; the bars are owned by the group box through its layout.
    QList<QPair<Progress*, ProgressBarEx*>> items;
    QSet<ProgressBarEx*> bars;
    // Pointer position relative to the frame's top left corner when the button went down; used
    // while moving.
    QPoint pressOffset;
    // Tracked by hand: while the main window is being destroyed it deletes
    // this dialog, and the application's pointer to it is not yet null then.
    QPointer<KvonMainWindow> mainWindow;
    bool savedDragDropDisabled = false;
    bool dragDropSaved = false;
    // The window that was active when the dialog showed: the window system
    // need not give it back its keyboard focus when the dialog goes.
    QPointer<QWidget> activeBefore;

    // Null means the entry has no bar yet, which is updateProgress's cue to make one.
    ProgressBarEx* barOf(const Progress* entry) const
    {
        for (const auto& item : items)
            if (item.first == entry)
                return item.second;
        return nullptr;
    }
};

// A free function because it runs while the base class is being initialised, before d exists.
static QWidget* progressDialogParent(QWidget* parent, KvonMainWindow* mainWindow)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return mainWindow;
}

static KvonMainWindow* progressDialogMainWindow()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

ProgressDialogEx::ProgressDialogEx(const QString& title, QWidget* parent, bool show)
    : QDialog(progressDialogParent(parent, progressDialogMainWindow()), Qt::FramelessWindowHint)
    , d(std::make_unique<Private>())
{
    qRegisterMetaType<Progress*>("kvon::Progress*");

    d->ui->setupUi(this);
    // The fixed-size layout sizes the dialog by its contents' hint alone, so
    // the contents carry the form's minimum width.
    {
        const QMargins margins = d->ui->verticalLayoutMain->contentsMargins();
        // The form's 500 pixels less a margin of 11 on each side give a strut of 478.
        d->ui->verticalLayoutMain->addStrut(minimumWidth() - margins.left() - margins.right());
    }
    d->mainWindow = progressDialogMainWindow();
    if (d->mainWindow) {
        connect(d->mainWindow.data(), &QObject::destroyed, this, [this] { d->mainWindow = nullptr; });
        DragDropEventHandlers& handlers = d->mainWindow->dragDropEventHandlers();
        // Read before it is overwritten, so the destructor can restore it. A dialog created while
        // another exists saves true and puts true back, and drag and drop stays off until the
        // outer one goes.
        d->savedDragDropDisabled = handlers.isDragDropDisabled();
        handlers.setDragDropDisabled(true);
        d->dragDropSaved = true;
    }

    setWindowModality(Qt::WindowModal);
    setWindowOpacity(kProgressIdleOpacity);
    // Cursor feedback at the right edge needs moves without a button pressed.
    setMouseTracking(true);

    d->itemsLayout = new QVBoxLayout(d->ui->groupBoxProgress);
    d->itemsLayout->setObjectName(QStringLiteral("layoutProgressItems"));
    d->itemsLayout->setSizeConstraint(QLayout::SetFixedSize);
    d->itemsLayout->setContentsMargins(4, 4, 4, 4);
    d->itemsLayout->setSpacing(6);

    // Stays hidden until a refresh finds an unfinished entry; until then the dialog shows its
    // title alone.
    d->ui->groupBoxProgress->hide();
    d->ui->labelProgressTitle->setText(title);
    d->ui->labelProgressDesc->hide();

    d->movie = new QMovie(QStringLiteral(":/Icons/Common/progress_indicator_small.gif"));
    d->ui->labelProgressMovie->setMovie(d->movie);
    d->movie->start();

    if (d->mainWindow) {
        // Centre the size the fixed-size layout gives the dialog, not the form's.
        d->ui->verticalLayoutMain->activate();
        QRect frame = geometry();
        frame.moveCenter(d->mainWindow->geometry().center());
        move(frame.topLeft());
    }

    // Runs whether or not the dialog is shown. The first refresh comes one interval later and
    // needs a running event loop, so work that blocks the main thread also stops the bars.
    d->timer = new QTimer(this);
    d->timer->setInterval(kProgressRefreshMs);
    connect(d->timer, SIGNAL(timeout()), this, SLOT(updateProgress()));
    d->timer->start();

    // With show false the dialog is only hidden for now: the first refresh that finds an
    // unfinished entry shows it.
    if (show)
        this->show();
}

ProgressDialogEx::~ProgressDialogEx()
{
    // Hidden here, while hideEvent is still this class's.
    hide();
    if (d->mainWindow)
        d->mainWindow->DoneProgressNotifier();
    // The label outlives this body, so it has to let go of the movie before the delete below.
    d->ui->labelProgressMovie->setMovie(nullptr);
    // Both tests are needed: the flag says that a state was saved, the pointer that the window is
    // still there to take it.
    if (d->dragDropSaved && d->mainWindow)
        d->mainWindow->dragDropEventHandlers().setDragDropDisabled(d->savedDragDropDisabled);
    // The timer goes with this dialog, its parent; the movie has none.
    delete d->movie;
}

QString ProgressDialogEx::progressTitle() const
{
    return d->ui->labelProgressTitle->text();
}

void ProgressDialogEx::setProgressTitle(QString title)
{
    d->ui->labelProgressTitle->setText(title);
}

QString ProgressDialogEx::progressDesc() const
{
    return d->ui->labelProgressDesc->text();
}

void ProgressDialogEx::setProgressDesc(QString desc)
{
    d->ui->labelProgressDesc->setVisible(!desc.isEmpty());
    d->ui->labelProgressDesc->setText(desc);
}

void ProgressDialogEx::forceHide(bool onOff)
{
    // The timer has to stop as well, since the next refresh would show the dialog again. Turning
    // the force off does not show it directly: updateProgress does so if an entry is unfinished.
    if (onOff) {
        d->timer->stop();
        hide();
    } else {
        d->timer->start();
        updateProgress();
    }
}

void ProgressDialogEx::progressExpanded(bool bOpen)
{
    Q_UNUSED(bOpen);
}

void ProgressDialogEx::updateProgress()
{
    // Ends as the least advanced root: values of 300 and 700 give 300. If no root is measured it
    // keeps its start value, and the notifier is set to indeterminate.
    int overall = kProgressIndeterminate;
    bool anyActive = false;
    bool anyShown = false;
    {
        // Entries are dereferenced only inside this block. The notifier calls and show() come
        // after the lock is released and work from the three locals above.
        ProgressRegistryLock lock;
        const std::vector<Progress*>& roots = Progress::GetRootElements();
        if (roots.empty()) {
            while (!d->items.isEmpty())
                removeProgressItem(d->items.last().first);
        } else {
            // Entries left behind are compared by address only: they may be gone.
            for (int i = d->items.size() - 1; i >= 0; --i) {
                // Going backwards keeps the indices still to be visited valid after a removal. The
                // list test must stay first in the condition, because isFinished() may only be
                // called on an entry still in the registry.
                Progress* entry = d->items.at(i).first;
                if (!progressListContains(roots, entry) || entry->isFinished())
                    removeProgressItem(entry);
            }
            for (Progress* entry : roots) {
                if (!entry || entry->isFinished())
                    continue;
                ProgressBarEx* bar = d->barOf(entry);
                if (!bar)
                    bar = addProgressItem(entry);

                int value = progressBarValue(entry);
                double remaining = entry->timeRemaining();
                std::wstring remainingText = entry->timeRemainingString();

                if (QTreeWidget* tree = progressTreeOf(bar)) {
                    // Stale rows go before the remaining ones are refreshed. This runs for an
                    // entry without children too, so the rows of its last children also disappear.
                    removeChildProgressItems(tree->invisibleRootItem(), entry);
                    if (!entry->children().empty()) {
                        addChildProgressItems(tree->invisibleRootItem(), entry);
                        tree->resizeColumnToContents(0);
                    }
                }
                if (!entry->children().empty()) {
                    bar->setExpanderButtonVisible(true);
                    // A busy entry shows the least advanced of its measured children.
                    if (value > kProgressBarMaximum) {
                        // Only direct children count. With the entry at 2000 and children at 250
                        // and 600 the bar shows 250; if every child is indeterminate it stays
                        // busy. The estimate becomes the longest one found, so 12 and 40 give 40.
                        for (const Progress* child : entry->children()) {
                            if (child->isIndeterminate())
                                continue;
                            value = std::min(value, progressBarValue(child));
                            const double childRemaining = child->timeRemaining();
                            if (childRemaining > remaining) {
                                remaining = childRemaining;
                                remainingText = child->timeRemainingString();
                            }
                        }
                    }
                } else {
                    bar->setExpanderButtonVisible(false);
                }

                // A cancelled entry keeps its bar and still counts in the overall value until it
                // finishes or leaves; the notifier pauses only when all the shown entries are
                // cancelled.
                const bool canceled = entry->isCanceled();
                bar->setInterrupted(canceled);
                if (!canceled)
                    anyActive = true;
                bar->setDescription(progressDescriptionText(entry->description(), remaining, remainingText));

                if (value <= kProgressBarMaximum) {
                    // The range is touched only when the bar changes kind: a maximum of 1000 marks
                    // a measured bar, -1 a busy one.
                    if (bar->maximum() != kProgressBarMaximum)
                        bar->setRange(0, kProgressBarMaximum);
                    bar->setValue(value);
                    overall = std::min(overall, value);
                } else if (bar->maximum() != -1) {
                    bar->setRange(0, -1);
                }
                anyShown = true;
            }
        }
    }

    // Nothing left to show: the bars' box is hidden and the notifier cleared, but the dialog
    // itself stays as it is and the timer goes on looking for new work.
    if (!anyShown) {
        d->ui->groupBoxProgress->hide();
        if (d->mainWindow)
            d->mainWindow->DoneProgressNotifier();
        return;
    }
    if (d->mainWindow) {
        if (!anyActive)
            d->mainWindow->PauseProgressNotifier();
        else if (overall <= kProgressBarMaximum)
            d->mainWindow->SetProgressNotifier(overall, kProgressBarMaximum);
        else
            d->mainWindow->SetProgressNotifierIndeterminate();
    }
    d->ui->groupBoxProgress->show();
    if (!isVisible()) {
        // An invalid size hint is -1 by -1; the expansion raises it to 0 by 0.
        resize(sizeHint().expandedTo(QSize(0, 0)));
        show();
    }
}

ProgressBarEx* ProgressDialogEx::addProgressItem(Progress* progress)
{
    ProgressBarEx* bar = createProgressBar(progress);
    if (progress->isCancelable())
        connect(bar, SIGNAL(interrupted()), this, SLOT(progressInterrupted()));
    // New bars go on top while their pairs are appended to the list, so the two orders are
    // opposite. Match a bar to its entry through the pair, not by position.
    d->itemsLayout->insertWidget(0, bar);
    d->bars.insert(bar);
    d->items.append(qMakePair(progress, bar));
    return bar;
}

ProgressBarEx* ProgressDialogEx::createProgressBar(Progress* progress)
{
    auto* bar = new ProgressBarEx(progress->isCancelable(), nullptr);
    // The items layout has a fixed size too: bars span the form's minimum width.
    int width = minimumWidth();
    for (const QMargins& m : {d->ui->verticalLayoutMain->contentsMargins(),
                              d->ui->groupBoxProgress->contentsMargins(), d->itemsLayout->contentsMargins()})
        width -= m.left() + m.right();
    // At a width of 500 the dialog's margins take 22 and the items layout's 8, which leaves 470
    // less whatever the group box takes.
    bar->setMinimumWidth(width);
    if (progress->isIndeterminate())
        bar->setRange(0, -1);
    else
        bar->setRange(0, kProgressBarMaximum);
    bar->setDescription(translateProgressText(progress->description()));

    // Made for every bar, even while its entry has no children: updateProgress fills this tree
    // later and shows the expander button only then.
    auto* tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("ProgressTree"));
    tree->setColumnCount(2);
    tree->setHeaderLabels({QString(), tr("Details")});
    tree->header()->setStretchLastSection(true);
    bar->setExpandedWidget(tree);
    return bar;
}

// Uses the entry pointer for comparison only, so it may be stale. The bar is deleted at once, so
// do not call this from a slot that one of the bar's own signals is running.
void ProgressDialogEx::removeProgressItem(Progress* progress)
{
    for (int i = 0; i < d->items.size(); ++i) {
        if (d->items.at(i).first != progress)
            continue;
        ProgressBarEx* bar = d->items.at(i).second;
        d->items.removeAt(i);
        d->bars.remove(bar);
        d->itemsLayout->removeWidget(bar);
        delete bar;
        return;
    }
}

void ProgressDialogEx::addChildProgressItems(QTreeWidgetItem* item, Progress* progress)
{
    for (Progress* child : progress->children()) {
        // Rows are matched by entry address and reused, which keeps their expansion and selection
        // and lets the marker walk on from its last step.
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < item->childCount() && !row; ++i)
            if (progressOfRow(item->child(i)) == child)
                row = item->child(i);
        if (!row) {
            row = new QTreeWidgetItem(item);
            row->setData(0, Qt::UserRole, QVariant::fromValue(child));
        }

        // The percentage is cut, not rounded as on the bars: 42.9 shows as 42, padded on the left
        // to eight characters before the percent sign.
        if (child->isIndeterminate())
            row->setText(0, nextProgressMarker(row->text(0)));
        else
            row->setText(0, QStringLiteral("%1%").arg(static_cast<int>(child->percent()), 8));
        row->setText(1, progressDescriptionText(child->description(), child->timeRemaining(),
                                                child->timeRemainingString()));
        addChildProgressItems(row, child);
    }
}

void ProgressDialogEx::removeChildProgressItems(QTreeWidgetItem* item, Progress* progress)
{
    const std::vector<Progress*>& children = progress->children();
    // The index advances only past a row that stays: after takeChild the next row moves into the
    // same place.
    for (int i = 0; i < item->childCount();) {
        QTreeWidgetItem* row = item->child(i);
        Progress* rowProgress = progressOfRow(row);
        // The list test also guards the recursion below, which dereferences the row's entry.
        // Deleting a row takes its whole subtree along.
        if (!rowProgress || !progressListContains(children, rowProgress)) {
            delete item->takeChild(i);
            continue;
        }
        removeChildProgressItems(row, rowProgress);
        ++i;
    }
}

void ProgressDialogEx::progressInterrupted()
{
    // sender() is set only while a signal is being delivered; a direct call finds no bar and does
    // nothing. Code that knows the bar uses the overload.
    if (auto* bar = qobject_cast<ProgressBarEx*>(sender()))
        progressInterrupted(bar);
}

void ProgressDialogEx::progressInterrupted(ProgressBarEx* bar)
{
    Progress* entry = nullptr;
    for (const auto& item : d->items)
        if (item.second == bar)
            entry = item.first;
    if (!entry)
        return;
    // Taken before the search and held through cancel(), so both see the same registry.
    ProgressRegistryLock lock;
    // The entry may have finished and left the registry since the last refresh.
    // Work that does not check for cancelling is not told it was cancelled.
    if (progressListContains(Progress::GetRootElements(), entry) && entry->isCancelable())
        entry->cancel(true);
}

void ProgressDialogEx::updateProgressBarInterruptStyle(Progress* progress, ProgressBarEx* bar)
{
    // Only switches cancelling on; for other entries the bar stays as it was built.
    if (progress->isCancelable())
        bar->setCancelable(true);
}

void ProgressDialogEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // rect().right() is the width less one. In a dialog 500 wide it is 499, so x = 492 is 7 away
    // and resizes, while x = 491 is 8 away and moves.
    d->mouseMode = rect().right() - event->pos().x() < kProgressResizeMargin ? ProgressMouseResizing
                                                                             : ProgressMouseMoving;
    d->pressOffset = event->globalPos() - frameGeometry().topLeft();
    event->accept();
}

void ProgressDialogEx::mouseMoveEvent(QMouseEvent* event)
{
    switch (d->mouseMode) {
    case ProgressMouseNone:
        setCursor(rect().right() - event->pos().x() < kProgressResizeMargin ? Qt::SizeHorCursor
                                                                            : Qt::ArrowCursor);
        break;
    case ProgressMouseMoving:
        // Keeps the grabbed point under the pointer: pressed at (310, 220) with the frame at (300,
        // 200) the offset is (10, 20), and a move to (350, 260) puts the frame at (340, 240).
        move(event->globalPos() - d->pressOffset);
        break;
    case ProgressMouseResizing:
        resize(std::max(event->globalPos().x() - frameGeometry().left(), minimumWidth()), height());
        break;
    }
}

void ProgressDialogEx::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    d->mouseMode = ProgressMouseNone;
}

void ProgressDialogEx::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape, so the key is accepted here and not passed on.
    // With no bar or several bars it has no effect.
    if (event->key() == Qt::Key_Escape) {
        // Escape never closes the dialog; with one bar it asks to cancel it.
        if (d->items.size() == 1)
            progressInterrupted(d->items.first().second);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialogEx::enterEvent(QEvent* event)
{
    Q_UNUSED(event);
    setWindowOpacity(1.0);
}

void ProgressDialogEx::leaveEvent(QEvent* event)
{
    Q_UNUSED(event);
    setWindowOpacity(kProgressIdleOpacity);
}

void ProgressDialogEx::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The window has no frame: the mask gives it rounded corners. Setting an
    // unchanged mask again would only schedule another paint.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 10, 10, Qt::AbsoluteSize);
    painter.setClipPath(outline);
    const QRegion shape(outline.toFillPolygon().toPolygon());
    if (mask() != shape)
        setMask(shape);

    QPainterPath inner;
    // The pen is 2 wide and centred on the path, so insetting the path by 1 keeps the border
    // inside the window.
    inner.addRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), 10, 10, Qt::AbsoluteSize);
    const QPalette palette = QApplication::palette();
    painter.fillPath(inner, palette.base());
    painter.setPen(QPen(palette.midlight(), 2, Qt::SolidLine));
    painter.drawPath(inner);
}

void ProgressDialogEx::showEvent(QShowEvent* event)
{
    // The dialog itself is skipped, so hideEvent never tries to give activation back to the window
    // being hidden.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        d->activeBefore = active;
    raise();
    QDialog::showEvent(event);
}

void ProgressDialogEx::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Taken out of d before use, so one show hands activation back at most once. The pointer is
    // null if that window was deleted meanwhile.
    const QPointer<QWidget> before = d->activeBefore;
    d->activeBefore = nullptr;
    // Asked again even when Qt still sees it active: the window system may
    // not yet have told that the dialog took the focus it now drops.
    QWidget* active = QApplication::activeWindow();
    if (before && before->isVisible() && (!active || active == this || active == before))
        before->activateWindow();
}

} // namespace kvon
