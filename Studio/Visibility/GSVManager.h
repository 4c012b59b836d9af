#pragma once

// The "Surface Layers" dialog: the surface layer groups of the active
// document in a tree, a move bar above it, OK, Cancel and Apply below. It
// follows the active document (a new model for each activated view, none
// while a document closes), reloads when the document's proposal or
// features change and each time it is shown, hides while the home screen
// is up, and writes the user's edits on Apply or OK. Modeless; closing only
// hides it. Main thread only.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

class QPushButton;

namespace kvon {

class GSVModel;
class GSVTreeView;
class KvonDocument;
class KvonView;
class ProposalHandler;
class VerticalMoveBar;

class GSVManager : public StylizedDialog {
    Q_OBJECT

public:
    explicit GSVManager(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GSVManager() override;

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void visibilityChanged(bool visible);

public Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* docView);
    void onDocumentClosing(kvon::KvonDocument* doc);
    void onToggleHomeScreen(bool show);
    void onSelectionChanged();
    void onProposalChanged();
    void OnFeaturesChanged(int classID);
    void onDirtyChanged(bool dirty);
    void onTreeViewInitialized();
    void accept() override;
    void reject() override;
    void apply();
    void moveBegin();
    void moveEnd();
    void moveUp();
    void moveDown();

protected:
    bool event(QEvent* event) override;

private:
    void dropDocumentConnections();

    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    VerticalMoveBar* m_moveBar = nullptr;
    GSVTreeView* m_tree = nullptr;
    std::shared_ptr<GSVModel> m_model;
    bool m_visibleBeforeHomeScreen = false;
    std::vector<QMetaObject::Connection> m_documentConnections;
    QPointer<ProposalHandler> m_proposalHandler;
};

} // namespace kvon
