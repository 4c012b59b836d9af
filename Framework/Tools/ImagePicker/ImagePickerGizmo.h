#pragma once

// A scrollable list of captioned images over the 3-D view that reports the
// entry the user picks. The list is the HUD's "ImagePicker.swf" widget: the
// gizmo keeps its settings, sends them when shown, and turns the widget's
// pick events (a command named by the gizmo's event id) into indexChanged.
//
// Main thread only.

#include <Framework/Signals/signals.h>

#include <Oriv_VisAPI/Gizmo.h>

#include <string>
#include <vector>

namespace kvon {

class Dom;
class KvonView;

class ImagePickerGizmo : public Gizmo {
public:
    struct Item {
        std::wstring text;
        std::wstring image; // passed to the widget as it is
    };
    enum ScrollBarPos { None = 0, Vertical = 1, Horizontal = 2 };

    explicit ImagePickerGizmo(KvonView* view);
    ~ImagePickerGizmo() override;

    // Sends the settings to the widget; logs and changes nothing while the
    // widget is not loaded.
    virtual void Show();
    virtual void Hide();
    virtual void OnGeomChanged();

    bool IsVisible() const { return m_visible; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::vector<Item> items() const { return m_items; }
    ScrollBarPos scrollBarPos() const { return m_scrollBarPos; }
    int selectedIndex() const { return m_selectedIndex; }
    const std::string& eventId() const { return m_eventId; }

    // Stored only: the widget sees them at the next Show.
    void setPosition(int x, int y);
    void setSize(int width, int height);
    void setItems(const std::vector<Item>& items);
    void setItemRenderer(const std::string& renderer);
    void setScrollBarPos(ScrollBarPos position);
    void setSelectedIndex(int index);

    // The argument of the widget's "show".
    Dom showArguments() const;

    // Raised with the picked entry's index.
    signals::signal<void(int)> indexChanged;

private:
    // False, logging `notLoaded`, while the widget is not loaded.
    bool callWidget(const char* function, const Dom& arguments, const char* notLoaded) const;

    KvonView* m_view;
    std::string m_eventId;
    bool m_visible = false;
    int m_x = 200, m_y = 200;
    int m_width = 255, m_height = 128;
    std::string m_itemRenderer;
    ScrollBarPos m_scrollBarPos = None;
    std::vector<Item> m_items;
    int m_selectedIndex = -1;
};

} // namespace kvon
