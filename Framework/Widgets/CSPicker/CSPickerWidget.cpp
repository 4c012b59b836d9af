#include "CSPickerWidget.h"

#include "CSPickerItemDelegate.h"
#include "CSPickerModel.h"
#include "ui_CSPickerWidget.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSUtils.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWidget>

namespace kvon {

const QString CSPickerWidget::MruListName = QStringLiteral("Mru.CoordinateSystems");

CSPickerWidget::CSPickerWidget(QWidget* parent, bool popup)
    : StylizedDialog(parent,
                     popup ? Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint : Qt::WindowFlags(),
                     L"BaseStyle.qss")
    , m_form(std::make_shared<Ui::CSPickerWidget>())
    , m_delegate(new CSPickerItemDelegate(this))
    , m_model(new CSPickerModel(this))
{
    m_form->setupUi(this);
    Ui::CSPickerWidget& ui = *m_form;

    if (popup) {
        // Opened while the user types into the field: the keys stay there.
        // Down and the field's button give the picker the focus themselves.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusProxy(ui.treeViewCS);
        ui.labelSearch->hide();
        ui.lineEditSearch->hide();
        ui.frameButtons->hide();
        // Without buttons to confirm with, one click on a suggestion takes it.
        connect(ui.treeViewCS, &QAbstractItemView::clicked, this, &CSPickerWidget::acceptClicked);
        connect(ui.treeWidgetRecent, &QAbstractItemView::clicked, this, &CSPickerWidget::acceptClicked);
    } else {
        setFocusProxy(ui.lineEditSearch);
        ui.buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    }

    ui.treeViewCat->setModel(m_model);
    connect(ui.treeViewCat->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CSPickerWidget::categoryChanged);
    auto* header = new QStandardItemModel(0, 1, this);
    header->setHorizontalHeaderItem(
        0, new QStandardItem(QCoreApplication::translate("kvon::CSPickerWidget", "Category")));
    ui.treeViewCat->header()->setModel(header);

    ui.treeViewCS->setModel(m_model);
    ui.treeViewCS->setItemDelegate(m_delegate);
    ui.treeViewCS->installEventFilter(this);
    connect(ui.treeViewCS, &QAbstractItemView::activated, this, &CSPickerWidget::accept);
    connect(ui.treeViewCS->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSPickerWidget::systemChanged);

    ui.treeWidgetRecent->installEventFilter(this);
    connect(ui.treeWidgetRecent, &QTreeWidget::itemActivated, this, &CSPickerWidget::accept);
    connect(ui.treeWidgetRecent->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSPickerWidget::systemChanged);

    setFilter(QString());
    ui.treeViewCS->resizeColumnToContents(0);

    connect(this, &CSPickerWidget::accepted, this, &CSPickerWidget::addRecentlyUsedCS);
    connect(ui.lineEditSearch, &QLineEdit::textChanged, this, &CSPickerWidget::setFilter);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &CSPickerWidget::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CSPickerWidget::~CSPickerWidget() = default;

QString CSPickerWidget::currentCS() const
{
    return m_form->labelSelectedCode->text();
}

void CSPickerWidget::setCurrentCS(const QString& code)
{
    QTreeView* list = m_form->treeViewCS;
    const QModelIndex found = m_model->findCode(code, list->rootIndex());
    if (found.isValid())
        list->setCurrentIndex(found);
}

void CSPickerWidget::setFilter(const QString& filter)
{
    QTreeView* list = m_form->treeViewCS;
    const int codeWidth = list->columnWidth(0);
    m_model->rebuild(filter, Qt::CaseInsensitive, m_showGeographic, m_showArbitrary);
    m_delegate->setFilter(filter, Qt::CaseInsensitive);
    m_form->treeViewCat->setCurrentIndex(m_model->index(0, 0));
    list->setColumnWidth(0, codeWidth);
    list->resizeColumnToContents(1);
    updateUI();
}

void CSPickerWidget::addRecentlyUsedCS(const QString& code)
{
    if (KvonApplication* app = KvonApplication::Instance())
        app->UpdateMRUList(MruListName, code, MruListSize, false);
}

void CSPickerWidget::accept()
{
    Q_EMIT accepted(currentCS());
    QDialog::accept();
}

void CSPickerWidget::acceptClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    setSelectedCS(index);
    if (!currentCS().isEmpty())
        accept();
}

void CSPickerWidget::categoryChanged(const QModelIndex& current, const QModelIndex&)
{
    QTreeView* list = m_form->treeViewCS;
    list->setRootIndex(current);
    const QModelIndex found = m_model->findCode(currentCS(), current);
    if (found.isValid())
        list->setCurrentIndex(found);
    else
        list->selectionModel()->setCurrentIndex(m_model->index(0, 0, current), QItemSelectionModel::NoUpdate);
    updateUI();
}

void CSPickerWidget::systemChanged(const QItemSelection& selected, const QItemSelection&)
{
    const QModelIndexList indexes = selected.indexes();
    if (!indexes.isEmpty() && indexes.front().isValid())
        setSelectedCS(indexes.front());
}

void CSPickerWidget::setSelectedCS(const QModelIndex& index)
{
    const QString code = index.isValid() ? index.sibling(index.row(), 0).data(Qt::DisplayRole).toString() : QString();
    m_form->labelSelectedCode->setText(code);
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!code.isEmpty());
}

void CSPickerWidget::updateUI()
{
    const QModelIndex root = m_form->treeViewCS->rootIndex();
    m_form->labelCSCount->setText(QCoreApplication::translate("kvon::CSPickerWidget",
                                                              "Suggestions (%1 systems out of %2)")
                                      .arg(m_model->rowCount(root))
                                      .arg(m_model->totalCount(root)));
}

bool CSPickerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        QAbstractItemView* view = nullptr;
        if (watched == m_form->treeViewCS)
            view = m_form->treeViewCS;
        else if (watched == m_form->treeWidgetRecent)
            view = m_form->treeWidgetRecent;
        if (view && view->currentIndex().isValid()) {
            const QModelIndex current = view->currentIndex();
            view->selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Current |
                                                        QItemSelectionModel::Rows);
            setSelectedCS(current);
        }
    }
    return StylizedDialog::eventFilter(watched, event);
}

void CSPickerWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else if (event->key() == Qt::Key_Down && m_form->lineEditSearch->hasFocus())
        m_form->treeViewCS->setFocus();
    // Not QDialog's handler: Return in the search field presses no button.
    QWidget::keyPressEvent(event);
}

void CSPickerWidget::showEvent(QShowEvent* event)
{
    QTreeWidget* recent = m_form->treeWidgetRecent;
    const QStringList entries =
        KvonApplication::Instance() ? KvonApplication::Instance()->GetMRUStringList(MruListName) : QStringList();
    recent->clear();
    for (const QString& entry : entries) {
        const std::shared_ptr<SRSCoordSys> sys = SRSCoordSys::Create(entry.toStdWString());
        if (!sys || (sys->IsArbitrary() && !m_showArbitrary) || (sys->IsGeographic() && !m_showGeographic))
            continue;
        recent->addTopLevelItem(
            new QTreeWidgetItem(QStringList{entry, QString::fromStdWString(SRSUtils::GetDescription(sys))}));
    }
    if (recent->topLevelItemCount() > 0) {
        recent->resizeColumnToContents(0);
        recent->selectionModel()->setCurrentIndex(recent->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    QWidget::showEvent(event);
}

} // namespace kvon
