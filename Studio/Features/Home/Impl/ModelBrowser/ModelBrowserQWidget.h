#pragma once

// The Qt form of the model browser: one tile view filling the widget, and
// above it a line that is shown only when a search finds no model.

#include <signals.h>

#include <QWidget>

#include <memory>

class QLabel;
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
        // Hidden unless the browser says a search found nothing.
        QLabel* noMatchesLabel = nullptr;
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
