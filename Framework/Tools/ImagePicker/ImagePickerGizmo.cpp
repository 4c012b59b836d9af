/*
 * Keeps the list's settings in plain members and hands them to the HUD widget as one object each
 * time Show runs. Picks come back another way: the constructor registers a command handler under
 * an id unique to this gizmo, Show passes that id to the widget, and the handler turns the
 * incoming command into indexChanged. The destructor undoes both registrations through the stored
 * view pointer and the application, so the view must outlive the gizmo.
 */
#include "ImagePickerGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/CmdDispatch.h>

#include <QString>

#include <atomic>

namespace kvon {

namespace {

const QString imagePickerWidget = QStringLiteral("ImagePicker.swf");

// Every picker gets its own number for the life of the process: a number
// given back when a picker goes could name two living pickers' events.
std::string imagePickerNextEventId()
{
    // Yields ID_ImagePicker_IndexChanged0, then 1 and so on; the atomic increment gives even
    // simultaneous callers distinct numbers.
    static std::atomic<unsigned> next{0};
    return "ID_ImagePicker_IndexChanged" + std::to_string(next++);
}

std::string imagePickerUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

ImagePickerGizmo::ImagePickerGizmo(KvonView* view) : m_view(view), m_eventId(imagePickerNextEventId())
{
    if (HUDBaseGizmo* hud = m_view ? m_view->HUD() : nullptr)
        hud->addWidget(imagePickerWidget);
    // The lambda captures this, so the destructor has to remove the handler before the object is
    // gone.
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().AddHandler(m_eventId, [this](const Dom& arguments) {
            // The index is the second array element: [7, 3] gives 3, while a shorter array or
            // another kind of value gives 0. m_selectedIndex keeps the value last set by the
            // caller.
            const int index = arguments.isArray() && arguments.size() > 1 ? int(arguments[1].asInt(0)) : 0;
            indexChanged.emit(true, index);
        });
}

ImagePickerGizmo::~ImagePickerGizmo()
{
    // Listeners go first, so no slot is reached during the rest of the teardown.
    indexChanged.disconnect_all();
    if (KvonApplication* app = KvonApplication::Instance())
        app->CmdHandler().RemoveHandler(m_eventId);
    if (HUDBaseGizmo* hud = m_view ? m_view->HUD() : nullptr)
        hud->removeWidget(imagePickerWidget);
}

Dom ImagePickerGizmo::showArguments() const
{
    Dom arguments = Dom::Object();
    arguments["id"] = m_eventId;
    arguments["x"] = m_x;
    arguments["y"] = m_y;
    arguments["width"] = m_width;
    arguments["height"] = m_height;
    if (!m_itemRenderer.empty())
        arguments["itemRenderer"] = m_itemRenderer;
    arguments["scrollBarPos"] = m_scrollBarPos == Vertical     ? "vertical"
                                : m_scrollBarPos == Horizontal ? "horizontal"
                                                               : "none";
    Dom items = Dom::Array();
    for (const Item& item : m_items) {
        Dom entry = Dom::Object();
        entry["text"] = imagePickerUtf8(item.text);
        entry["image"] = imagePickerUtf8(item.image);
        items.append(std::move(entry));
    }
    arguments["items"] = std::move(items);
    arguments["selectedIndex"] = m_selectedIndex;
    return arguments;
}

bool ImagePickerGizmo::callWidget(const char* function, const Dom& arguments, const char* notLoaded) const
{
    HUDBaseGizmo* hud = m_view ? m_view->HUD() : nullptr;
    // Asked again on every call; a missing view, a missing HUD and an unloaded widget all end in
    // the same warning.
    if (!hud || !hud->isWidget(imagePickerWidget)) {
        KVON_LOG(Log::Warning, notLoaded);
        return false;
    }
    hud->callWidgetFunction(imagePickerWidget, QString::fromLatin1(function), arguments);
    return true;
}

void ImagePickerGizmo::Show()
{
    // The flag changes only when the call was sent, so after a failed Show IsVisible stays as it
    // was.
    if (callWidget("show", showArguments(), "Show(): ImagePicker.swf is not loaded yet."))
        m_visible = true;
}

void ImagePickerGizmo::Hide()
{
    if (callWidget("hide", Dom(), "Hide(): ImagePicker.swf is not loaded yet."))
        m_visible = false;
}

void ImagePickerGizmo::OnGeomChanged() {}

void ImagePickerGizmo::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void ImagePickerGizmo::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void ImagePickerGizmo::setItems(const std::vector<Item>& items)
{
    m_items = items;
}

void ImagePickerGizmo::setItemRenderer(const std::string& renderer)
{
    m_itemRenderer = renderer;
}

void ImagePickerGizmo::setScrollBarPos(ScrollBarPos position)
{
    m_scrollBarPos = position;
}

void ImagePickerGizmo::setSelectedIndex(int index)
{
    m_selectedIndex = index;
}

} // namespace kvon
