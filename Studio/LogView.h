#pragma once

#include <QList>
#include <QPointer>
#include <QTableView>

class QAction;
class QSortFilterProxyModel;

namespace kvon {

class LogModel;

// The log records, newest on top, with a context menu to clear them, open
// the application's log file and choose the levels shown.
class LogView : public QTableView {
    Q_OBJECT
public:
    // The model is not owned; it normally outlives the view.
    explicit LogView(LogModel* model, QWidget* parent = nullptr);
    ~LogView() override;

public Q_SLOTS:
    void onClear();
    void onOpenInEditor();
    void onLevel();

private:
    QPointer<LogModel> m_model;
    QSortFilterProxyModel* m_proxy = nullptr;
    QList<QAction*> m_levelActions; // levels 6 down to 0
};

} // namespace kvon
