/*
 * Shows the CSV reports of a folder as read-only tables, one tab each. The constructor builds each
 * path from the folder and a fixed report name, then has the file read into rows of cells, the
 * first row giving the headings. Reading happens once, at construction, so an open dialog does not
 * follow later changes to the files.
 */
#include "DrainageReportsDialog.h"

#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkSizing.h>
#include <WaterAndUtility/WaterCore/Workflow/NetworkAnalysisController.h>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kvon {

namespace {

// Goes through the line once, with a flag for being inside quotes, where commas are plain text.
// The line a,"b,""c""", gives three cells: a, then b,"c" and an empty one after the last comma.
QStringList drdCells(const QString& line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // A doubled quote stands for one quote character. It has to be tested before the
            // closing quote, or the first of the pair would end the quoted part.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no comma after it, so it is added here; even an empty line would give one
    // cell.
    cells << cell;
    return cells;
}

QWidget* drdTable(const QString& path, QWidget* parent)
{
    const std::vector<QStringList> rows = DrainageReportsDialog::readReport(path);
    // No rows means the file could not be opened or holds only blank lines; both show the label.
    if (rows.empty())
        return new QLabel(QObject::tr("No report: size the road's drainage network first."), parent);
    auto* table = new QTableWidget(static_cast<int>(rows.size()) - 1, rows.front().size(), parent);
    table->setHorizontalHeaderLabels(rows.front());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    for (size_t r = 1; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].at(c));
            bool number = false;
            // Only tests whether the text is a number, to align it right; the cell keeps the text
            // as written.
            rows[r].at(c).toDouble(&number);
            if (number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(static_cast<int>(r) - 1, c, item);
        }
    table->resizeColumnsToContents();
    return table;
}

} // namespace

std::vector<QStringList> DrainageReportsDialog::readReport(const QString& path)
{
    std::vector<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming also removes the carriage return of Windows line ends, which would otherwise
        // stick to the last cell.
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            rows.push_back(drdCells(text));
    }
    return rows;
}

DrainageReportsDialog::DrainageReportsDialog(const QString& folder, QWidget* parent)
    : QDialog(parent), m_folder(folder)
{
    setWindowTitle(tr("Drainage Reports"));
    setObjectName(QStringLiteral("DrainageReportsDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("From %1").arg(QDir::toNativeSeparators(folder)), this));
    m_tabs = new QTabWidget(this);
    const QDir dir(folder);
    const std::pair<QString, const wchar_t*> reports[] = {
        {tr("Pipe Sizing"), NetworkAnalysisController::SizingReportName},
        {tr("Grade Lines"), NetworkAnalysisController::GradeLineReportName},
        {tr("Structure Sizes"), WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing::StructureReportName}};
    for (const auto& [title, name] : reports)
        m_tabs->addTab(drdTable(dir.filePath(QString::fromWCharArray(name)), m_tabs), title);
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* open = buttons->addButton(tr("Open Folder"), QDialogButtonBox::ActionRole);
    // Uses the member, since the constructor's reference parameter may be gone when the button is
    // clicked.
    connect(open, &QPushButton::clicked, this,
            [this]() { QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1000, 420);
}

DrainageReportsDialog::~DrainageReportsDialog() = default;

} // namespace kvon
