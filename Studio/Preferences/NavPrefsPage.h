#pragma once

// "Navigation": inverts the Move/Orbit mouse buttons and the arrow/WASD keys
// through the application's navigation flags.

#include "IAppPreferencesPageHandler.h"

#include <QWidget>

#include <memory>

namespace Ui {
class NavPrefsPageUI;
}

class NavPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit NavPrefsPage(QWidget* parent = nullptr);
    ~NavPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

private:
    std::shared_ptr<Ui::NavPrefsPageUI> ui;
};
