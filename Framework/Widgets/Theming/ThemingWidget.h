#pragma once

// The themes panel of one kind of theming (feature themes, terrain shading,
// point-cloud shading): the active document's theme model of that kind in a
// tree, with enabling (the check boxes), renaming in place, deleting,
// recomputing, reordering, importing and exporting. It follows the active
// document and lets go of a document's model when the document closes.
//
// Main thread only.

#include <Oriv_CoreAPI/ThemingConfig.h>

#include <QPointer>
#include <QWidget>

#include <vector>

class QToolButton;
class QTreeView;

namespace kvon {

class AThemingModel;
class KvonDocument;
class KvonView;

class ThemingWidget : public QWidget {
    Q_OBJECT

public:
    ThemingWidget(ThemingType kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ThemingWidget() override;

    // Shows the document's theme model of the panel's kind; null keeps what
    // is shown until the document closes.
    void setModel(KvonDocument* document);
    AThemingModel* model() const;
    QTreeView* treeView() const;

private Q_SLOTS:
    void deleteTheme();
    void incPriority();
    void decPriority();
    void updateSelected();
    void updateAll();
    void exportThemes();
    void importThemes();
    void onDocumentActivated(kvon::KvonView* view);
    void onDocumentClosing(kvon::KvonDocument* document);
    void refreshButtonStates();

private:
    QList<QModelIndex> selectedThemes() const;
    void movePriority(int step);
    void dropModel();

    ThemingType m_kind;
    QTreeView* m_tree = nullptr;
    QPointer<AThemingModel> m_model;
    QPointer<KvonDocument> m_document;
    std::vector<QMetaObject::Connection> m_modelConnections;
    QToolButton* m_delete = nullptr;
    QToolButton* m_updateSelected = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_updateAll = nullptr;
};

} // namespace kvon
