#pragma once

// "Data Import": whether model-review files and civil-design drawings are
// translated in the cloud or locally through an installed desktop product.

#include "IAppPreferencesPageHandler.h"

#include <QWidget>

#include <memory>

namespace Ui {
class DataTranslationPrefsPageUI;
}

namespace kvon {

class DataTranslationPrefsPage : public QWidget, public IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit DataTranslationPrefsPage(QWidget* parent = nullptr);
    ~DataTranslationPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

private:
    std::shared_ptr<Ui::DataTranslationPrefsPageUI> ui;
};

} // namespace kvon
