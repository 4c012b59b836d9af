#pragma once

// The Qt form of the model browser: one tile view filling the widget.

#include <signals.h>

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace kvon {

namespace uiplatform::qt {
class TileWidgetQView;
}

class ModelBrowserQWidget : public QWidget {
public:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        uiplatform::qt::TileWidgetQView* modelTilesView = nullptr;
    };

    explicit ModelBrowserQWidget(QWidget* parent = nullptr);
    ~ModelBrowserQWidget() override;

    const Form& form() const { return *m_ui; }

    // After every resize, once the base handled it.
    signals::signal<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Form> m_ui;
};

} // namespace kvon
