#pragma once

// The reports of the last drainage sizing, read from their folder: a tab
// per report (pipe sizing, grade lines, structure sizes), each a table of
// its rows under its header, and a button that opens the folder. A report
// not in the folder says so in its tab.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QTabWidget;

namespace kvon {

class DrainageReportsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DrainageReportsDialog(const QString& folder, QWidget* parent = nullptr);
    ~DrainageReportsDialog() override;

    // The rows of a report as written: cells split at "," outside quotes,
    // quoted cells unquoted.
    static std::vector<QStringList> readReport(const QString& path);

    QTabWidget* tabs() const { return m_tabs; }

private:
    QString m_folder;
    QTabWidget* m_tabs = nullptr;
};

} // namespace kvon
