#pragma once

// "Model Properties": the values stored with the open model (description,
// user coordinate system, boundary, default terrain style, model time, road
// design standards, driving side), checked as they are typed and written as
// one undo step. The name is shown only: a model is renamed by Save As.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

class QCloseEvent;
class QResizeEvent;

namespace kvon {

class KvonModel;

class CityPropertiesDialog : public StylizedDialog {
    Q_OBJECT

public:
    CityPropertiesDialog(KvonModel* model, QWidget* parent);
    ~CityPropertiesDialog() override;

public Q_SLOTS:
    void accept() override;
    void restore();
    bool apply();
    void selectTerrainStyle();
    void startModelInteraction();
    void finishModelInteraction(bool modelClosed);
    void onUserCSChanged();
    void onFilterRDStandardsChanged();
    void onPropertyChanged();
    void onDestroyingMainWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Private;
    void loadFromModel();
    void fillStandards();
    bool checkChanges();
    void updateStatus();
    // False when the model refused the commit; the saved values stay.
    bool applyChanges();
    bool writeToModel();
    bool needsRegeneration() const;
    void elideModelName();

    std::unique_ptr<Private> d;
};

} // namespace kvon
