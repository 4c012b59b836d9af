/*
 * Turns writes to three action properties into vertex edits on a draw controller. The constructor
 * binds a callback to each property, so a write runs runAction, which can also be called directly.
 * Mouse places are parsed, converted to plan points and passed on as vertex moves, while release
 * and Escape end or cancel the move. The controller is held weakly and locked for each action, so
 * once it is gone actions return false.
 */
#include "PIGripEditBindingHandler.h"

#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <cerrno>
#include <cstdlib>

namespace kvon::DesignGeometry {

using Platform::Properties::Property;
using Platform::Properties::PropertyList;

namespace {

const char* const kPIGripActions[] = {"_mouseLocation", "_mouseButtonUp", "_escapeKeyDown"};

// The vertex a grip names ("Key" as text); false for anything else.
bool piGripVertex(const Dom& info, std::size_t& index)
{
    // The index arrives as text in the first element: ["12"] gives 12, while [12], [] and ["1a"]
    // are refused.
    if (!info.isArray() || info.size() == 0 || !info[0].isString())
        return false;
    const std::string text = info[0].asString();
    // Only digits may pass, because strtoull itself accepts leading blanks and a sign and would
    // turn "-1" into a huge index.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull reports overflow through errno and does not clear it on success, so an old error
    // would otherwise refuse a good index.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0)
        return false;
    index = static_cast<std::size_t>(value);
    return true;
}

} // namespace

PIGripEditBindingHandler::PIGripEditBindingHandler(const std::shared_ptr<DrawToolController>& controller,
                                                   ToGeometry toGeometry)
    : m_controller(controller), m_toGeometry(std::move(toGeometry)), m_actions(std::make_unique<PropertyList>())
{
    for (const char* name : kPIGripActions) {
        const auto property = m_actions->addProperty(name, Dom(), Property::ReadWrite);
        // A release or an Escape is told each time, also with the last value.
        property->setAlwaysNotify(true);
        const std::string action = name;
        property->bindChanged(this, [this, action](const Property*, const Dom& value) { runAction(action, value); });
    }
}

PIGripEditBindingHandler::~PIGripEditBindingHandler()
{
    // The callbacks hold a raw this, and getActionProperty hands out shared pointers that can
    // outlive the handler, so each must be unbound here.
    for (const char* name : kPIGripActions)
        if (const auto property = m_actions->getProperty(name))
            property->unbind(this);
}

std::shared_ptr<Property> PIGripEditBindingHandler::getActionProperty(const std::string& actionName) const
{
    return m_actions->getProperty(actionName);
}

bool PIGripEditBindingHandler::runAction(const std::string& actionId, const Dom& argument)
{
    const auto controller = m_controller.lock();
    if (!controller)
        return false;
    if (actionId == "_mouseLocation") {
        // True here means the action was recognised, not that the vertex moved; the other two
        // actions return the controller's own result.
        onMouseLocation(argument);
        return true;
    }
    if (actionId == "_mouseButtonUp")
        return controller->endMove();
    if (actionId == "_escapeKeyDown")
        return controller->cancelMove();
    return false;
}

void PIGripEditBindingHandler::onMouseLocation(const Dom& message)
{
    const auto controller = m_controller.lock();
    const Dom& at = message["_mouseLocation"];
    std::size_t index = 0;
    // An incomplete message is dropped whole before anything moves. The converter is tested as
    // well, since calling an empty std::function throws. The third coordinate is optional: [3, 4]
    // becomes (3, 4, 0).
    if (!controller || !m_toGeometry || !piGripVertex(message["_gripInfo"], index) || !at.isArray() || at.size() < 2
        || !at[0].isNumber() || !at[1].isNumber())
        return;
    const Vec3d local(at[0].asDouble(), at[1].asDouble(), at.size() > 2 ? at[2].asDouble(0.0) : 0.0);
    // A refused place leaves the PI where it was; the next move may fit.
    controller->moveVertex(index, m_toGeometry(local));
}

} // namespace kvon::DesignGeometry
