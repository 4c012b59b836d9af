#pragma once

// "Unit Configuration": the unit culture and, per unit type of it, the
// display unit and decimals. The choices live in the units view model until
// OK saves them and sets the application's culture.

#include "IAppPreferencesPageHandler.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>

namespace Ui {
class UnitsConfigPrefsPageUI;
}
namespace kvon {
class UnitsConfigPrefsPageViewModel;
}
class TileButton;

class UnitsConfigPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit UnitsConfigPrefsPage(QWidget* parent = nullptr);
    ~UnitsConfigPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

public Q_SLOTS:
    void unitCultureIndexChanged(int index);
    void onTileClicked();
    void onUOMChanged(int index);
    void onUOMPrecisionChanged(int index);
    void onTabSwitched(int index);

private:
    std::string cultureName() const;
    void selectCulture();
    void rebuildTabs();
    void refreshUnitCombos();
    void fillPrecisionCombo(int decimals);
    QString tileText(const std::string& unitType, const std::string& suffix, int decimals) const;
    void connectUnitCombos(bool connected);

    std::shared_ptr<Ui::UnitsConfigPrefsPageUI> ui;
    std::shared_ptr<kvon::UnitsConfigPrefsPageViewModel> viewModel;
    int unitCulture = 0;
    TileButton* selectedTile = nullptr;
    std::map<int, TileButton*> firstTileOfTab;
    int currentTab = 0;
};
