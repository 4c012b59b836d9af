#pragma once

// The web view of a balloon. Its context menu does not offer to reload or
// navigate to a local folder: a folder listing is not content a balloon
// shows.

#include <UIPlatform/API/Qt/WebEngineViewQWidget.h>

namespace kvon {

class WebEngineView : public uiplatform::qt::WebEngineViewQWidget {
    Q_OBJECT

public:
    explicit WebEngineView(QWidget* parent = nullptr);
    ~WebEngineView() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace kvon
