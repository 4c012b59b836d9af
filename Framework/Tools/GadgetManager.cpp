#include "GadgetManager.h"

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/TimingTool.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace kvon {

GadgetManager::GadgetManager(IView* view) : m_view(view) {}

GadgetManager::~GadgetManager() = default;

IView* GadgetManager::view() const
{
    return m_view;
}

void GadgetManager::registerGadget(GadgetBase* gadget)
{
    if (!gadget)
        return;
    m_gadgets.push_back(gadget);
    gadget->onRegistered();
}

bool GadgetManager::unregisterGadget(GadgetBase* gadget)
{
    const auto it = std::find(m_gadgets.begin(), m_gadgets.end(), gadget);
    if (it == m_gadgets.end())
        return false;
    m_gadgets.erase(it);
    gadget->onUnregistered();
    delete gadget;
    return true;
}

std::vector<GadgetBase*> GadgetManager::findGadget(GadgetType type)
{
    if (type == GadgetType_Any)
        return m_gadgets;
    std::vector<GadgetBase*> found;
    for (GadgetBase* gadget : m_gadgets)
        if (gadget->gadgetType() == type)
            found.push_back(gadget);
    return found;
}

GadgetBase* GadgetManager::findGadget(const ObjectInfo* object) const
{
    if (!object)
        return nullptr;
    for (GadgetBase* gadget : m_gadgets) {
        const ObjectInfo* own = gadget->objectInfo();
        if (own && *own == *object)
            return gadget;
    }
    return nullptr;
}

void GadgetManager::clear()
{
    std::vector<GadgetBase*> gadgets;
    gadgets.swap(m_gadgets);
    for (GadgetBase* gadget : gadgets)
        delete gadget;
}

void GadgetManager::animate(double)
{
    const double time = TimingTool::s_time.load();
    // Copied: a gadget's animate may register another one.
    const std::vector<GadgetBase*> gadgets = m_gadgets;
    std::vector<GadgetBase*> ended;
    for (GadgetBase* gadget : gadgets)
        if (!gadget->animate(m_lastMousePosition.x, m_lastMousePosition.y, time))
            ended.push_back(gadget);
    for (GadgetBase* gadget : ended) {
        const auto it = std::find(m_gadgets.begin(), m_gadgets.end(), gadget);
        if (it == m_gadgets.end())
            continue;
        m_gadgets.erase(it);
        // Registered twice: only one entry goes, the object stays for the other.
        if (std::find(m_gadgets.begin(), m_gadgets.end(), gadget) == m_gadgets.end())
            delete gadget;
    }
}

MouseEvent GadgetManager::toMouseEvent(const QMouseEvent& event)
{
    MouseEvent record;
    record.x = static_cast<float>(event.localPos().x());
    record.y = static_cast<float>(event.localPos().y());
    record.button = static_cast<int>(event.button());
    record.buttons = static_cast<int>(event.buttons());
    record.modifiers = static_cast<int>(event.modifiers());
    return record;
}

bool GadgetManager::OnMouseButtonDown(QMouseEvent* event)
{
    const MouseEvent record = toMouseEvent(*event);
    m_lastMousePosition = Vec<2, float>(record.x, record.y);
    // By index: a gadget may unregister another while handling the event.
    for (size_t i = 0; i < m_gadgets.size(); ++i)
        if (m_gadgets[i]->onMouseDown(record))
            break;
    return false;
}

bool GadgetManager::OnMousePosition(QMouseEvent* event)
{
    const MouseEvent record = toMouseEvent(*event);
    // By index: a gadget may unregister another while handling the event.
    for (size_t i = 0; i < m_gadgets.size(); ++i)
        if (m_gadgets[i]->onMouseMove(record))
            break;
    m_lastMousePosition = Vec<2, float>(record.x, record.y);
    return false;
}

bool GadgetManager::OnMouseButtonUp(QMouseEvent* event)
{
    const MouseEvent record = toMouseEvent(*event);
    // By index: a gadget may unregister another while handling the event.
    for (size_t i = 0; i < m_gadgets.size(); ++i)
        if (m_gadgets[i]->onMouseUp(record))
            break;
    return false;
}

bool GadgetManager::OnKeyDown(QKeyEvent* event)
{
    // By index: a gadget may unregister another while handling the event.
    for (size_t i = 0; i < m_gadgets.size(); ++i)
        if (m_gadgets[i]->onKeyDown(event->key()))
            break;
    return false;
}

bool GadgetManager::OnMouseButtonDoubleClick(QMouseEvent*)
{
    return false;
}

bool GadgetManager::OnMouseWheel(QWheelEvent*)
{
    return false;
}

bool GadgetManager::OnKeyUp(QKeyEvent*)
{
    return false;
}

} // namespace kvon
