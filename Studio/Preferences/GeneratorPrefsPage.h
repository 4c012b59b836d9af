#pragma once

// "Model Generation": the options with which the model generator builds the
// 3-D model. The page stores them and hands the facade level over at once;
// the rest reach the generator when the settings are applied.

#include "IAppPreferencesPageHandler.h"

#include <QWidget>

#include <memory>

namespace Ui {
class GeneratorPrefsPageUI;
}

class GeneratorPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit GeneratorPrefsPage(QWidget* parent = nullptr);
    ~GeneratorPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

    // The smaller of the hardware threads and the memory in GiB, rounded.
    static unsigned defaultGeneratorThreads();

private:
    std::shared_ptr<Ui::GeneratorPrefsPageUI> ui;
};
