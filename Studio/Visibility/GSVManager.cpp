#include <Studio/Visibility/GSVManager.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Oriv_Platform/Log.h>
#include <Studio/Visibility/GSVModel.h>
#include <Studio/Visibility/GSVTreeView.h>
#include <Studio/Visibility/VerticalMoveBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

QSpacerItem* gsvSpacer()
{
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

GSVManager::GSVManager(QWidget* parent, Qt::WindowFlags flags)
    : StylizedDialog(parent, flags, L"BaseStyle.qss")
{
    setWindowTitle(tr("Surface Layers"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_tree = new GSVTreeView(this);
    m_moveBar = new VerticalMoveBar(this);
    auto* top = new QHBoxLayout;
    top->addItem(gsvSpacer());
    top->addWidget(m_moveBar);
    top->addItem(gsvSpacer());

    m_okButton = new QPushButton(tr("OK"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_applyButton = new QPushButton(tr("Apply"), this);
    m_applyButton->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addItem(gsvSpacer());
    bottom->addWidget(m_okButton);
    bottom->addWidget(m_cancelButton);
    bottom->addWidget(m_applyButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tree);
    layout->addLayout(bottom);

    connect(m_okButton, &QPushButton::clicked, this, &GSVManager::accept);
    connect(m_applyButton, &QPushButton::clicked, this, &GSVManager::apply);
    connect(m_cancelButton, &QPushButton::clicked, this, &GSVManager::reject);
    connect(m_moveBar, &VerticalMoveBar::moveBegin, this, &GSVManager::moveBegin);
    connect(m_moveBar, &VerticalMoveBar::moveUp, this, &GSVManager::moveUp);
    connect(m_moveBar, &VerticalMoveBar::moveDown, this, &GSVManager::moveDown);
    connect(m_moveBar, &VerticalMoveBar::moveEnd, this, &GSVManager::moveEnd);

    KvonApplication* app = KvonApplication::Instance();
    if (app) {
        connect(app, &KvonApplication::DocumentActivated, this, &GSVManager::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &GSVManager::onDocumentClosing);
        if (KvonMainWindow* window = app->MainWindow())
            connect(window, &KvonMainWindow::HomeScreenToggledSig, this, &GSVManager::onToggleHomeScreen);
    }
    onDocumentActivated(app ? app->ActiveDocumentView() : nullptr);
}

GSVManager::~GSVManager()
{
    // The tree must not show a model that goes before it.
    m_tree->setGSVModel(nullptr);
}

void GSVManager::dropDocumentConnections()
{
    for (const QMetaObject::Connection& connection : m_documentConnections)
        disconnect(connection);
    m_documentConnections.clear();
    if (m_proposalHandler)
        disconnect(m_proposalHandler.data(), nullptr, this, nullptr);
    m_proposalHandler.clear();
}

void GSVManager::onDocumentActivated(KvonView* docView)
{
    // The previous document's notifications must not reload the new model.
    dropDocumentConnections();
    std::shared_ptr<GSVModel> model = docView ? std::make_shared<GSVModel>(docView->Model()) : nullptr;
    m_tree->setGSVModel(model.get());
    m_model = std::move(model); // the previous model and its edits go
    onSelectionChanged();
    m_applyButton->setEnabled(false);
    if (!m_model)
        return;

    m_documentConnections.push_back(connect(m_model.get(), &GSVModel::DirtyChanged, this, &GSVManager::onDirtyChanged));
    m_documentConnections.push_back(connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                            &GSVManager::onSelectionChanged));
    m_documentConnections.push_back(
        connect(m_tree, &GSVTreeView::TreeViewInitialized, this, &GSVManager::onTreeViewInitialized));
    if (KvonDocument* doc = docView->Document()) {
        m_proposalHandler = doc->GetProposalHandler();
        if (m_proposalHandler)
            connect(m_proposalHandler.data(), &ProposalHandler::ProposalChanged, this, &GSVManager::onProposalChanged);
        m_documentConnections.push_back(connect(doc, &KvonDocument::FeaturesChanged, this, &GSVManager::OnFeaturesChanged));
        // Undo and redo bring back data-source records without a feature
        // change; stale rows would let the next Apply write the old order again.
        m_documentConnections.push_back(connect(doc, &KvonDocument::UndoCompleted, this, &GSVManager::onProposalChanged));
        m_documentConnections.push_back(connect(doc, &KvonDocument::RedoCompleted, this, &GSVManager::onProposalChanged));
    }
}

void GSVManager::onDocumentClosing(KvonDocument*)
{
    dropDocumentConnections();
    m_tree->setGSVModel(nullptr);
    m_model.reset();
    onSelectionChanged();
    m_applyButton->setEnabled(false);
}

void GSVManager::onToggleHomeScreen(bool show)
{
    if (show) {
        m_visibleBeforeHomeScreen = isVisible();
        setVisible(false);
    } else {
        setVisible(m_visibleBeforeHomeScreen);
        m_visibleBeforeHomeScreen = false;
    }
}

void GSVManager::onSelectionChanged()
{
    m_moveBar->setButtonsEnabled(false, false, false, false);
    if (!m_model || !m_tree->selectionModel())
        return;
    QModelIndexList rows = m_tree->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });

    // All rows in one group; a selected group row stops here.
    const QModelIndex group = rows.first().parent();
    for (const QModelIndex& row : rows)
        if (!row.parent().isValid() || row.parent() != group)
            return;
    if (group.data(GSVModel::IdRole).toInt() == 5)
        return; // roads and railways keep their order

    const int count = m_model->rowCount(group);
    int pinned = 0;
    while (pinned < count - 1 && m_model->index(pinned, 0, group).data(GSVModel::SketchedRole).toBool())
        ++pinned;

    const int first = rows.first().row();
    const int last = rows.last().row();
    const int n = rows.size();
    const bool up = first > pinned;
    const bool down = first >= pinned && last < count - 1;
    m_moveBar->setButtonsEnabled(up && n == 1, up, down, down && n == 1);
}

void GSVManager::onProposalChanged()
{
    if (m_model)
        m_model->init();
}

void GSVManager::OnFeaturesChanged(int)
{
    if (m_model)
        m_model->init();
    adjustSize();
}

void GSVManager::onDirtyChanged(bool dirty)
{
    m_applyButton->setEnabled(dirty);
}

void GSVManager::onTreeViewInitialized()
{
    adjustSize();
}

void GSVManager::apply()
{
    if (!m_model || !m_model->isDirty())
        return;
    if (m_model->commit(true))
        m_applyButton->setEnabled(false);
    else
        KVON_LOG(Log::Error, "could not apply changes to the surface model layers.");
}

void GSVManager::accept()
{
    apply();
    StylizedDialog::accept();
}

void GSVManager::reject()
{
    if (m_model)
        m_model->discardChanges();
    StylizedDialog::reject();
}

void GSVManager::moveBegin()
{
    m_tree->moveBegin();
}

void GSVManager::moveEnd()
{
    m_tree->moveEnd();
}

void GSVManager::moveUp()
{
    m_tree->moveUp();
}

void GSVManager::moveDown()
{
    m_tree->moveDown();
}

bool GSVManager::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        resize(0, 0);
        m_tree->initialize();
    }
    return StylizedDialog::event(event);
}

void GSVManager::setVisible(bool visible)
{
    StylizedDialog::setVisible(visible);
    Q_EMIT visibilityChanged(visible);
}

QSize GSVManager::sizeHint() const
{
    QSize result = StylizedDialog::sizeHint();
    QSize extra = m_tree->sizeHint() - m_tree->visibleRegion().boundingRect().size();
    if (extra.width() > 0)
        extra.rwidth() += m_tree->verticalScrollBar()->width();
    if (extra.height() > 0)
        extra.rheight() += m_tree->horizontalScrollBar()->height();
    if (extra.width() + extra.height() > 0)
        result += extra;
    return result;
}

} // namespace kvon
