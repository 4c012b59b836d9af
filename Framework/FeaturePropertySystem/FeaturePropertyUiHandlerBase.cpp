#include "FeaturePropertyUiHandlerBase.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/KvonModel.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ActionLogger.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>
#include <Oriv_Platform/Geo/SRSTransform.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace kvon {
namespace DesignGeometry {

namespace {

// Journal keys name the handler's class as written in the sources.
std::string fpuhbClassName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

FeaturePropertyUiHandlerBase::FeaturePropertyUiHandlerBase(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                           std::shared_ptr<Dom> style)
    : m_tool(tool), m_view(tool ? tool->View() : nullptr), m_journal(std::move(journal)), m_style(std::move(style))
{
}

FeaturePropertyUiHandlerBase::~FeaturePropertyUiHandlerBase()
{
    stopFollowingAll();
}

void FeaturePropertyUiHandlerBase::followChanges(const std::shared_ptr<Property>& property)
{
    if (!property || m_followed.count(property->getName()))
        return;
    property->bindChanged(this, [this](const Property* changed, const Dom& value) { onPropertyChanged(changed, value); });
    m_followed[property->getName()] = property;
}

void FeaturePropertyUiHandlerBase::stopFollowing(const std::string& name)
{
    const auto it = m_followed.find(name);
    if (it == m_followed.end())
        return;
    if (const auto property = it->second.lock())
        property->unbind(this);
    m_followed.erase(it);
}

void FeaturePropertyUiHandlerBase::stopFollowingAll()
{
    for (const auto& entry : m_followed)
        if (const auto property = entry.second.lock())
            property->unbind(this);
    m_followed.clear();
}

void FeaturePropertyUiHandlerBase::setVisibility(const std::string&, bool)
{
    KVON_LOG(Log::Warning, "setVisibility is not coded!!!");
}

void FeaturePropertyUiHandlerBase::recordChange(const Property* named, const Property& property, size_t line,
                                                const char* operation)
{
    if (m_visibilityController)
        m_visibilityController->resetVisibilityBasedOnCurrentViewDirection(property.getName());
    if (!m_journal || !named)
        return;
    Dom payload = Dom::Object();
    payload["name"] = property.getName();
    payload["value"] = property.getValue();
    recordJournal(m_journal->dom, named->getName(), payload, ("class " + fpuhbClassName(typeid(*this))).c_str(), line,
                  operation);
}

void FeaturePropertyUiHandlerBase::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    if (property)
        recordChange(bindingProperty, *property, __LINE__,
                     "kvon::DesignGeometry::FeaturePropertyUiHandlerBase::createUi");
}

void FeaturePropertyUiHandlerBase::onPropertyChanged(const Property* property, const Dom&)
{
    if (property)
        recordChange(property, *property, __LINE__,
                     "kvon::DesignGeometry::FeaturePropertyUiHandlerBase::onPropertyChanged");
}

void FeaturePropertyUiHandlerBase::onUnitChanged(const std::shared_ptr<PropertyList>&) {}

void FeaturePropertyUiHandlerBase::initMessageProperties(const std::vector<std::shared_ptr<Property>>&) {}

bool FeaturePropertyUiHandlerBase::onLeftMouseButtonDown(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onLeftMouseButtonUp(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onRightMouseButtonDown(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onRightMouseButtonUp(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onMousePosition(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onKeyDown(const int&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onShowStatusLine(const MouseEvent&)
{
    return false;
}

bool FeaturePropertyUiHandlerBase::onGizmoUpdate(float, float, double, DesignGeometryUI::ViewChangeInfo& change)
{
    if (m_visibilityController)
        m_visibilityController->onViewChange(change.planView, false);
    m_screenScale = change.screenScale;
    m_viewAngle = change.viewAngle;
    return true;
}

Dom FeaturePropertyUiHandlerBase::getUiHandlerDom(const ChildMaker&)
{
    return Dom();
}

std::shared_ptr<FeaturePropertyActionBindingHandlerBaseAbstract>
FeaturePropertyUiHandlerBase::getActionBindingHandler(const Property& bindingProperty, const Property& property)
{
    const auto handlers = bindingProperty.getBindingHandlers(&property);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (auto found = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it))
            return found;
    return nullptr;
}

std::shared_ptr<FeaturePropertyBindingHandlerBase>
FeaturePropertyUiHandlerBase::getBindingHandler(const Property& bindingProperty, const Property& property)
{
    const auto handlers = bindingProperty.getBindingHandlers(&property);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (auto found = std::dynamic_pointer_cast<FeaturePropertyBindingHandlerBase>(*it))
            return found;
    return nullptr;
}

const LocalCSTransforms* FeaturePropertyUiHandlerBase::localEditCS() const
{
    return m_tool ? m_tool->localEditCS() : nullptr;
}

std::vector<Vec3d> FeaturePropertyUiHandlerBase::local2World(const std::vector<Vec3d>& points, const bool& drape) const
{
    const LocalCSTransforms* cs = localEditCS();
    if (!cs)
        return points;
    ICanvas* target = canvas();
    std::vector<Vec3d> out;
    out.reserve(points.size());
    for (const Vec3d& point : points) {
        const bool flat = std::isnan(point.z);
        Vec3d world = cs->local2WorldPoint(flat ? Vec3d(point.x, point.y, 0.0) : point);
        if (target && (flat || drape))
            target->findElevationECEF(world);
        out.push_back(world);
    }
    return out;
}

Vec3d FeaturePropertyUiHandlerBase::local2World(const Vec3d& point, const bool& drape) const
{
    return local2World(std::vector<Vec3d>{point}, drape).front();
}

ICanvas* FeaturePropertyUiHandlerBase::canvas() const
{
    KvonView* shown = view();
    return shown ? shown->canvas() : nullptr;
}

AnnoAPI* FeaturePropertyUiHandlerBase::annoApi() const
{
    ICanvas* target = canvas();
    return target ? target->getAnnoAPI() : nullptr;
}

KvonView* FeaturePropertyUiHandlerBase::view() const
{
    if (m_view)
        return m_view;
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

bool FeaturePropertyUiHandlerBase::planViewOfTool() const
{
    return m_tool ? m_tool->isPlanView() : true;
}

void FeaturePropertyUiHandlerBase::recordJournal(Dom& journal, const std::string& name, const Dom& payload,
                                                 const char* className, size_t line, const char* operation)
{
    Dom& entries = journal["DesignGeometry Journal"];
    if (entries.isNull())
        entries = Dom::Array();
    const std::string key = std::string(className ? className : "") + " : " + (operation ? operation : "") + " : "
                            + std::to_string(line);
    Dom inner = Dom::Object();
    inner[name] = payload;
    Dom entry = Dom::Object();
    entry[key] = inner;
    entries.append(entry);
}

bool FeaturePropertyUiHandlerBase::readAnnoStyle(const Property& property, AnnoStyleRecord& record) const
{
    if (!m_style || !m_style->has(property.getName()))
        return false;
    const Dom& section = (*m_style)[property.getName()];
    if (!section.has("_annoInfoStruct"))
        return false;
    const Dom& style = section["_annoInfoStruct"];
    auto present = [&style](const char* key) { return style.has(key) && !style[key].isNull(); };
    if (present("_annoInfo"))
        record.annoInfo = style["_annoInfo"];
    if (present("_prefix"))
        record.prefix = style["_prefix"].asString();
    if (present("_suffix"))
        record.suffix = style["_suffix"].asString();
    if (present("_unitType"))
        record.unitType = static_cast<int>(style["_unitType"].asInt());
    if (present("_disableUnitSuffix"))
        record.disableUnitSuffix = style["_disableUnitSuffix"].asBool();
    if (present("_viewDirection"))
        record.viewDirection = style["_viewDirection"].asString();
    return true;
}

double FeaturePropertyUiHandlerBase::terrainElevationAt(const Vec3d& point) const
{
    const LocalCSTransforms* cs = localEditCS();
    ICanvas* target = canvas();
    if (!std::isnan(point.z) || !cs || !target)
        return point.z;
    Vec3d world = cs->local2WorldPoint(Vec3d(point.x, point.y, 0.0));
    target->findElevationECEF(world);
    return cs->world2LocalPoint(world).z;
}

Vec3f FeaturePropertyUiHandlerBase::local2Screen(const Vec3d& point) const
{
    ICanvas* target = canvas();
    if (!target) {
        KVON_LOG(Log::Error, "Failed to transform local point to screen point. ");
        return Vec3f(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z));
    }
    const Vec3d screen = target->world2Screen(local2World(point, false));
    return Vec3f(static_cast<float>(screen.x), static_cast<float>(screen.y), static_cast<float>(screen.z));
}

Vec3f FeaturePropertyUiHandlerBase::world2Screen(const Vec3d& point) const
{
    ICanvas* target = canvas();
    if (!target) {
        KVON_LOG(Log::Error, "Failed to transform world point to screen point. ");
        return Vec3f(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z));
    }
    const Vec3d screen = target->world2Screen(point);
    return Vec3f(static_cast<float>(screen.x), static_cast<float>(screen.y), static_cast<float>(screen.z));
}

std::vector<Vec3f> FeaturePropertyUiHandlerBase::local2ScreenPoints(const std::vector<Vec3d>& points) const
{
    std::vector<Vec3f> out;
    const std::vector<Vec3d> world = local2World(points, false);
    if (world.empty() || !canvas())
        return out;
    for (const Vec3d& point : world)
        out.push_back(world2Screen(point));
    return out;
}

std::array<std::int32_t, 3> FeaturePropertyUiHandlerBase::local2GlobalScreen(const Vec3d& point) const
{
    const Vec3f screen = local2Screen(point);
    QPoint pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    if (KvonView* shown = view())
        pixel = shown->mapToGlobal(pixel);
    return {pixel.x(), pixel.y(), 0};
}

Vec3d FeaturePropertyUiHandlerBase::screen2Local(const float& x, const float& y, bool useWorkingPlane) const
{
    Vec3d out(0, 0, 0);
    if (!m_tool)
        return out;
    // +infinity (none yet) and NaN name no plane: the terrain is hit instead.
    if (useWorkingPlane && std::isfinite(m_workingPlaneElevation)) {
        Vec3d hit;
        if (m_tool->HitTestHorizontalPlane(x, y, m_workingPlaneElevation, hit)) {
            Vec3d local = m_tool->world2LocalEditCS_D(hit);
            local.z = m_workingPlaneElevation;
            return local;
        }
    }
    if (m_tool->HitTestTerrain(x, y, out))
        return m_tool->world2LocalEditCS_D(out);
    return out;
}

Vec3d FeaturePropertyUiHandlerBase::local2UserCS(const Vec3d& point, bool drape) const
{
    KvonView* shown = view();
    if (!shown)
        return point;
    const Vec3d world = FeaturePropertyUiHandlerBase::local2World(point, drape);
    KvonModel* model = shown->Model();
    const Database* db = shown->Db();
    const auto userCS = model ? model->getUserCS() : nullptr;
    const auto dbCS = db ? db->GetCoordinateSystem() : nullptr;
    if (!userCS || !dbCS)
        return world;
    const auto transform = SRSTransform::Create(dbCS.get(), userCS.get());
    Vec3d out = world;
    return transform && transform->TransformPoints(&out.x, &out.y, &out.z, 1) ? out : point;
}

Vec3d FeaturePropertyUiHandlerBase::userCS2Local(const Vec3d& point, bool drape) const
{
    KvonView* shown = view();
    const LocalCSTransforms* cs = localEditCS();
    if (!shown || !cs)
        return point;
    const bool flat = std::isnan(point.z);
    Vec3d world(point.x, point.y, flat ? 0.0 : point.z);
    KvonModel* model = shown->Model();
    const Database* db = shown->Db();
    const auto userCS = model ? model->getUserCS() : nullptr;
    const auto dbCS = db ? db->GetCoordinateSystem() : nullptr;
    if (userCS && dbCS) {
        const auto transform = SRSTransform::Create(userCS.get(), dbCS.get());
        if (!transform || !transform->TransformPoints(&world.x, &world.y, &world.z, 1))
            return point;
    }
    if (ICanvas* target = canvas())
        if (flat || drape)
            target->findElevationECEF(world);
    return cs->world2LocalPoint(world);
}

std::string FeaturePropertyUiHandlerBase::formatUnitValue(UnitType type, const double& value, bool suffix) const
{
    return PropertyFormatStringUtils::getConvertedAndFormattedValue(type, value, suffix, false).toStdString();
}

std::shared_ptr<Platform::Properties::SimpleModificator>
FeaturePropertyUiHandlerBase::createElementValueModificator(const std::string& key, const Dom& elementId) const
{
    return Platform::Properties::SimpleModificator::Create([key, elementId](const Dom& value) {
        Dom out = Dom::Object();
        out["_elemId"] = elementId;
        out[key] = value;
        return out;
    });
}

std::shared_ptr<Platform::Properties::SimpleValidator> FeaturePropertyUiHandlerBase::createPositiveValueValidator() const
{
    return Platform::Properties::SimpleValidator::Create(
        [](const Dom& value) { return value.asDouble(0.0) > 0.0; },
        [](auto) { return QCoreApplication::translate("CDG", "Enter a value greater than 0").toStdString(); }, true);
}

void FeaturePropertyUiHandlerBase::logOperationWaypoint(const std::string& assetType, const std::string& action,
                                                        const std::string& selectionType, const double& viewAngle,
                                                        const bool& succeeded) const
{
    ActionLogger& logger = ActionLogger::Instance();
    logger.addWayPoint("Pravo.Operation", "Pravo.Operation.Logger", assetType, action, selectionType);
    logger.addAttribute("ExecutionStatus", Dom(succeeded ? "Success" : "Failed"));
    logger.addAttribute("ViewAngle", Dom(viewAngle));
    WaypointLogger().logWaypoint(logger.wayPointInfo(true));
}

} // namespace DesignGeometry
} // namespace kvon
