#pragma once

// Saves the component road's section at a station to the model's assembly
// styles: a click on the road pins the station and opens the view's save
// panel, where the user names the assembly; a refused name keeps the panel
// open with its reason.

#include "ComponentRoadSubSelectionTool.h"

#include <optional>

namespace kvon {

class ISavePanel;

class ComponentRoadSaveAssemblyTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadSaveAssemblyTool(QObject* parent);

    std::wstring toolName() const override { return L"Add to Library"; }
    void attachView(kvon::IView* view) override;
    void detachView() override;
    void becameActive() override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    // Pins the station and opens the save panel.
    bool lockStation(double station);
    // The message for a refused name or a failed save; empty when saved.
    QString addToLibrary(const QString& name);

public Q_SLOTS:
    void onItemSavePanelClosing();
    void onItemSavePanelSave(const QString& inputName);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;
    static ISavePanel* savePanel();

private:
    std::optional<double> m_station;
    QMetaObject::Connection m_closing;
    QMetaObject::Connection m_save;
};

} // namespace kvon
