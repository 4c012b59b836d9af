#pragma once

// The modal editor of expressions and filters: a text field checked by the
// configured validator while the user types, the properties of the
// database context by category with their values, and the function groups
// of the resource folder's Functions.json plus the interactive functions.
// A plain QDialog: the application's styled dialog base lives in a library
// above this layer.

#include <Oriv_ExpressionEditor/ExpressionEditorConfig.h>

#include <QDialog>

#include <memory>

class QListWidgetItem;
class QTreeWidgetItem;

namespace kvon {

class ExpressionEditor : public QDialog {
    Q_OBJECT

public:
    ExpressionEditor(const ExpressionEditorConfig& config, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~ExpressionEditor() override;

    QString expression() const;
    // Hidden while an interactive function runs; the function shows it again.
    void temporaryHide();

    const ExpressionEditorConfig& config() const;
    // The result of the last check of the text (empty message when valid).
    bool isExpressionValid() const;
    QString validationMessage() const;

protected:
    // Hands the callbacks over to the caller that made them, for deleting.
    QSet<AFunctionCallback*> takeCallbacks();

private:
    void fillProperties();
    void fillFunctions();
    void validateText();
    void insertText(const QString& text);
    void getValues();
    void onFunctionActivated(QTreeWidgetItem* item);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
