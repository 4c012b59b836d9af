#pragma once

// The HUD's image picker ("ImagePicker.swf"): a list of captioned images.
// "show" takes the picker's settings (an object: "id", "width", "height",
// "scrollBarPos", "items" of "text" and "image", "selectedIndex") and shows
// the panel; "hide" hides it. Picking an entry raises the command named by
// "id" with the picked index as the second argument.
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

#include <QPointer>

#include <string>

class QListWidget;

namespace kvon {

class HUDImagePickerPanel : public HUDPanel {
    Q_OBJECT

public:
    static const char* const PANEL;

    explicit HUDImagePickerPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDImagePickerPanel() override;

    QListWidget* list() const { return m_list; }
    const std::string& eventId() const { return m_eventId; }

private:
    void show(const Dom& settings);
    void picked(int row);

    QPointer<FlarexMovie> m_movie;
    QListWidget* m_list = nullptr;
    std::string m_eventId;
    bool m_filling = false;
};

} // namespace kvon
