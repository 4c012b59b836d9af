#pragma once

// The "Application Options" dialog: a list of page titles, the page chosen,
// and OK, Cancel and Restore Defaults. It knows nothing of what a page edits;
// it only drives each page's IAppPreferencesPageHandler.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

class QListWidgetItem;

namespace kvon {

class IAppPreferencesPageHandler;

class AppPreferencesDialog : public StylizedDialog {
    Q_OBJECT

public:
    explicit AppPreferencesDialog(QWidget* parent);
    ~AppPreferencesDialog() override;

    // Takes the page over and loads it. False for a null page or handler and
    // for a page whose window title another page already has (the page then
    // stays the caller's).
    virtual bool addPreferencePage(QWidget* page, IAppPreferencesPageHandler* handler);
    virtual void showPreferencePage(QWidget* page);
    virtual QWidget* findPageByTitle(const QString& title);

    // Every way of rejecting the dialog reaches each page's cancel().
    void reject() override;

public Q_SLOTS:
    void changePage(QListWidgetItem* current, QListWidgetItem* previous);
    void validateAndClose();
    void reset();
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
