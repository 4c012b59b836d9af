#pragma once

// The themes panel of one kind of theming (feature themes, terrain shading,
// point-cloud shading): the active document's theme model of that kind in a
// tree ordered by priority, with adding, editing and duplicating through the
// kind's theme dialog, enabling (the check boxes), renaming in place,
// deleting, recomputing, reordering, importing and exporting, and a filter
// by asset type and by enabled state. It follows the active document and
// lets go of a document's model when the document closes.
//
// Main thread only.

#include <Oriv_CoreAPI/ThemingConfig.h>

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QToolButton;
class QTreeView;

namespace kvon {

class AThemingModel;
class KvonDocument;
class KvonView;
class NewThemeDlg;
class ThemingFilterProxy;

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
    // Between the model and the tree; null while no model is shown.
    ThemingFilterProxy* proxy() const;

private Q_SLOTS:
    void addNewTheme();
    void deleteTheme();
    void editTheme(const QModelIndex& index = QModelIndex());
    void duplicateTheme();
    void incPriority();
    void decPriority();
    void updateSelected();
    void updateAll();
    void exportThemes();
    void importThemes();
    void classFilterChanged(int index);
    void showEnabledOnly(int state);
    void onDocumentActivated(kvon::KvonView* view);
    void onDocumentClosing(kvon::KvonDocument* document);
    void onFeaturesChanged();
    void refreshButtonStates();

private:
    // A new dialog of the panel's kind, owned by the caller; null for a
    // kind without one.
    NewThemeDlg* createThemeDlg();
    // The theme-model indexes of the selected themes (a theme and one of its
    // bucket rows count once), in selection order.
    QList<QModelIndex> selectedThemes() const;
    void movePriority(int step);
    void dropModel();
    void updateClassFilter();
    // Shows a row of the model as the tree's current one.
    void showRow(const QModelIndex& modelIndex, bool select);

    ThemingType m_kind;
    QTreeView* m_tree = nullptr;
    ThemingFilterProxy* m_proxy = nullptr;
    QPointer<AThemingModel> m_model;
    QPointer<KvonDocument> m_document;
    std::vector<QMetaObject::Connection> m_modelConnections;
    QComboBox* m_view = nullptr;
    QCheckBox* m_activeOnly = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_duplicate = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_updateSelected = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_updateAll = nullptr;
};

} // namespace kvon
