#pragma once

// The Properties panel: the attributes of the features selected in the
// active model as a property grid, those all selected classes share, as
// the edit policies allow, grouped by category. Values on which the
// features disagree show "<various values>". Edits are written to every
// selected feature at once ("Auto Update") or on "Update".

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QtTreePropertyBrowser;
class QtProperty;

namespace kvon {

class FdoPropertyManager;
class KvonView;

class CityObjectPropertyWidget : public QWidget {
    Q_OBJECT
public:
    explicit CityObjectPropertyWidget(QWidget* parent = nullptr);
    ~CityObjectPropertyWidget() override;

    // For tests and the dock.
    FdoPropertyManager* valueManager() const;
    QtTreePropertyBrowser* browser() const;
    QLabel* nameLabel() const;
    QCheckBox* autoUpdateBox() const;
    QPushButton* updateButton() const;
    KvonView* followedView() const;

public Q_SLOTS:
    void selectionChanged();
    void executeCommitAndUpdate();
    void commitAndUpdate();
    void autoUpdateStateChanged(int state);
    void showInGoogleMaps();
    void unitsChanged();
    void documentActivated(kvon::KvonView* view);
    void selectionWillChange();
    void setContent();
    void onContextMenuRequested(const QPoint& pos);
    void onClearItem();
    void onResetItem();
    void onSelectEqual();
    void onSelectNotEqual();
    void onAboutToShowContextMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Private;
    // Before edits would be lost: commits with Auto Update, else asks.
    void keepOrDropPendingEdits();
    bool hasPendingEdits() const;
    QtProperty* usableCurrentProperty() const;
    void selectByCurrentValue(bool equal);

    std::unique_ptr<Private> d;
};

} // namespace kvon
