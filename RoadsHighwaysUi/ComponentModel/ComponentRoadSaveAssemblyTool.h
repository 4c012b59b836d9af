#pragma once

// Saves the component road's section at the clicked station to the model's
// assembly styles under a name the user gives.

#include "ComponentRoadSubSelectionTool.h"

#include <optional>

namespace kvon {

class ComponentRoadSaveAssemblyTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ComponentRoadSaveAssemblyTool(QObject* parent);

    std::wstring toolName() const override { return L"Add to Library"; }
    bool OnMouseButtonUp(QMouseEvent* event) override;
    void setStation(double station) { m_station = station; }
    // The message for a refused name; empty when the section was saved.
    QString addToLibrary(const QString& name, bool exists);

protected:
    std::unique_ptr<ComponentModel::RoadSubSelectionController> createController() override;

private:
    std::optional<double> m_station;
};

} // namespace kvon
