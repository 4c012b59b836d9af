#pragma once

// Asks for the name, folder and (for a model) description under which a
// copy of a model is stored. It lists the models already in the folder and
// checks the choice when the user saves: the folder exists (it is made when
// missing), lies outside the cloud model cache and on no unmapped network
// share, the name is a valid model name, and no model of that name exists
// there. The caller makes the copy at location() + name() + ".sqlite".
//
// Main thread. Made for one modal run.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <memory>

class QKeyEvent;

namespace Ui {
class SaveAsCityDialog;
}

namespace kvon {

class KvonModel;
class ResizeableTextEdit;

class SaveAsCityDialog : public StylizedDialog {
    Q_OBJECT

public:
    // Name and folder from a model path; the description is not asked for.
    // An empty title or OK text keeps the form's own.
    SaveAsCityDialog(const QString& modelPath, QWidget* parent, const QString& title, const QString& okText);
    // Name, description and folder of the model.
    SaveAsCityDialog(KvonModel* model, QWidget* parent, const QString& title, const QString& okText);
    ~SaveAsCityDialog() override;

    // The name field, trimmed.
    QString name() const;
    // The description, trimmed.
    QString description() const;
    // The absolute folder, always ending with a separator.
    QString location() const;

    void setName(const QString& name);
    void setDescription(const QString& description);
    void setNameReadOnly(bool readOnly);
    bool isNameReadOnly() const;
    // With checkCache a folder of the cloud model cache is replaced by the
    // user's data folder. Refreshes the model list.
    void setLocation(const QString& folder, bool checkCache);

    // Asks for a folder. Empty when cancelled or when the folder is nested
    // too deeply (see CheckFolderNesting).
    static QString GetFolderFromUser(QWidget* parent, const QString& startFolder);
    // The chooser's answer with "/" separators; empty, after a warning box,
    // when it holds more than 12 of them: deep model paths break tools that
    // work with the model's files.
    static QString CheckFolderNesting(QWidget* parent, const QString& folder);

public Q_SLOTS:
    void selectLocation();
    void refreshModelList();
    // Accepts only a choice that passes the checks; otherwise says why and stays open.
    void accept() override;

protected:
    // Return, Enter and Escape in a text field only leave the field, so
    // Return confirms a typed location instead of saving.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init(const QString& title, const QString& okText);
    bool validate(QString& message);

    std::shared_ptr<Ui::SaveAsCityDialog> ui;
    ResizeableTextEdit* m_description = nullptr;
};

} // namespace kvon
