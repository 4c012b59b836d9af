#pragma once

// The framework's progress window. It needs no feeding: whoever creates it
// gives a title (and maybe a description) and keeps it alive while work runs;
// the window reads the process's progress registry (kvon::Progress) every
// 250 ms and shows one bar per unfinished root entry, with the entry's
// sub-progresses in a tree under the bar.
//
// While it exists it mirrors the overall progress on the main window's
// taskbar notifier and keeps drag and drop off on the main window.

#include <QDialog>
#include <QString>

#include <memory>

class QTreeWidgetItem;

namespace kvon {

class Progress;
class ProgressBarEx;

class ProgressDialogEx : public QDialog {
    Q_OBJECT

public:
    // A null parent means the active modal widget, else the main window.
    explicit ProgressDialogEx(const QString& title, QWidget* parent = nullptr, bool show = true);
    ~ProgressDialogEx() override;

    QString progressTitle() const;
    QString progressDesc() const;

public Q_SLOTS:
    void setProgressTitle(QString title);
    // The description line is hidden while the text is empty.
    void setProgressDesc(QString desc);
    // true: hide and stop refreshing; false: refresh at once and go on.
    void forceHide(bool onOff);

protected Q_SLOTS:
    // Cancel request of the bar that sent it.
    void progressInterrupted();
    void progressExpanded(bool bOpen);
    void updateProgress();

protected:
    ProgressBarEx* addProgressItem(Progress* progress);
    ProgressBarEx* createProgressBar(Progress* progress);
    void removeProgressItem(Progress* progress);
    // Called with the registry locked.
    void addChildProgressItems(QTreeWidgetItem* item, Progress* progress);
    void removeChildProgressItems(QTreeWidgetItem* item, Progress* progress);
    void progressInterrupted(ProgressBarEx* bar);
    void updateProgressBarInterruptStyle(Progress* progress, ProgressBarEx* bar);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Hands activation back to the window that had it when the dialog
    // showed, unless another window took it meanwhile.
    void hideEvent(QHideEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
