#pragma once

// The About box: the product picture, the long version and the about page
// of the user's language ("html/about.html" in the localised resource
// folder). Made on the stack of the About command and run with exec().
// Main thread.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <memory>

namespace Ui {
class AboutDialogClass;
}

namespace kvon {

class AboutDialog : public StylizedDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);
    ~AboutDialog() override;

private:
    std::shared_ptr<Ui::AboutDialogClass> ui;
};

} // namespace kvon
