#pragma once

// "Rainfall": the model's rainfall curves. The list shows the built-in
// curve, then the model's own (the rainfall picker); the editor shows the
// selected one's name, description, equation or table of values and
// whether it is the model's default, checked as they are typed; what the
// rainfall reader would refuse is said in its words and never saved. New, Copy,
// Delete and Save go through the rainfall manager; each change is one undo
// step of the model. Export writes the rainfall shown to a data file.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

class QCloseEvent;

namespace kvon {

class KvonModel;

class RainfallDialog : public StylizedDialog {
    Q_OBJECT

public:
    RainfallDialog(KvonModel* model, QWidget* parent);
    ~RainfallDialog() override;

public Q_SLOTS:
    void reject() override;

private:
    struct Private;
    void fillList();
    void onRowChanged();
    void showRainfall(const QString& id);
    void showNew();
    void fillEditor();
    void fillTable();
    void onNameEdited(const QString& text);
    void onEquationEdited(const QString& text);
    bool applyEquation();
    void onCellChanged(int row, int column);
    bool save();
    void copySelected();
    void deleteSelected();
    void exportShown();
    // False when the user keeps the unsaved changes (Cancel) or they could
    // not be saved.
    bool settleChanges();
    void commit(const char* text);
    void setMessage(const QString& text);

    std::unique_ptr<Private> d;
};

} // namespace kvon
