#include "SelectDataSourceDlg.h"

#include <Oriv_CoreAPI/DataImportConfig.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvon {

SelectDataSourceDlg::SelectDataSourceDlg(const QMap<QString, ConfigList>& groups, QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    setObjectName(QStringLiteral("SelectDataSourceDlg"));
    resize(500, 570);
    const auto formText = [](const char* text) { return QCoreApplication::translate("SelectDataSourceDlg", text); };
    setWindowTitle(formText("Choose Data Sources"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* includeAll = new QPushButton(formText("Include All"), this);
    includeAll->setObjectName(QStringLiteral("pbIncludeAll"));
    auto* excludeAll = new QPushButton(formText("Exclude All"), this);
    excludeAll->setObjectName(QStringLiteral("pbExcludeAll"));
    top->addWidget(includeAll);
    top->addWidget(excludeAll);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(top);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeDataSources"));
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_tree);
    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    const auto toolButton = [this, bottom](const char* name, const QString& text, const char* icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(text);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        bottom->addWidget(button);
        return button;
    };
    QToolButton* expand = toolButton("btnExpandAll", formText("Expand All"), ":/Icons/Common/expand_all_32.png");
    QToolButton* collapse =
        toolButton("btnCollapseAll", formText("Collapse All"), ":/Icons/Common/collapse_all_32.png");
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(formText("OK"), this);
    m_ok->setObjectName(QStringLiteral("pbOk"));
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(formText("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    setTabOrder(includeAll, excludeAll);
    setTabOrder(excludeAll, m_tree);
    setTabOrder(m_tree, expand);
    setTabOrder(expand, collapse);
    setTabOrder(collapse, m_ok);
    setTabOrder(m_ok, cancel);

    const QIcon featureClass(QStringLiteral(":/Icons/Common/FeatureClass.png"));
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        auto* group = new QTreeWidgetItem;
        group->setText(0, it.key());
        group->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        for (const std::shared_ptr<api::DataImportConfig>& config : it.value()) {
            auto* item = new QTreeWidgetItem(group);
            item->setText(0, config ? QString::fromStdWString(config->name) : QString());
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(0, Qt::Unchecked);
            item->setIcon(0, featureClass);
            m_items.emplace_back(item, config);
        }
        m_tree->addTopLevelItem(group);
        group->setExpanded(true);
    }

    connect(m_ok, &QPushButton::clicked, this, &SelectDataSourceDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &SelectDataSourceDlg::reject);
    connect(includeAll, &QPushButton::clicked, this, &SelectDataSourceDlg::onIncludeAll);
    connect(excludeAll, &QPushButton::clicked, this, &SelectDataSourceDlg::onExcludeAll);
    connect(m_tree, &QTreeWidget::itemChanged, this, &SelectDataSourceDlg::onItemChanged);
    connect(expand, &QToolButton::clicked, m_tree, &QTreeWidget::expandAll);
    connect(collapse, &QToolButton::clicked, m_tree, &QTreeWidget::collapseAll);
    onIncludeAll();
}

SelectDataSourceDlg::~SelectDataSourceDlg() = default;

void SelectDataSourceDlg::setAllChecked(bool checked)
{
    for (const auto& entry : m_items)
        entry.first->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void SelectDataSourceDlg::onIncludeAll()
{
    setAllChecked(true);
}

void SelectDataSourceDlg::onExcludeAll()
{
    setAllChecked(false);
}

void SelectDataSourceDlg::onItemChanged(QTreeWidgetItem*, int)
{
    bool any = false;
    for (const auto& entry : m_items)
        any = any || entry.first->checkState(0) == Qt::Checked;
    m_ok->setEnabled(any);
}

void SelectDataSourceDlg::accept()
{
    m_result.clear();
    for (const auto& [item, config] : m_items)
        if (item->checkState(0) == Qt::Checked)
            m_result.append(config);
    StylizedDialog::accept();
}

} // namespace kvon
