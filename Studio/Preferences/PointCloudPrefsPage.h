#pragma once

// "Point Cloud": the density and point size with which point clouds are
// drawn ("PointCloud/LOD", "PointCloud/POINTSIZE").

#include "IAppPreferencesPageHandler.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PointCloudPrefsPage;
}

class PointCloudPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit PointCloudPrefsPage(QWidget* parent = nullptr);
    ~PointCloudPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;

private:
    std::shared_ptr<Ui::PointCloudPrefsPage> ui;
};
