/*
 * Draws one shape per grip property and turns mouse, key and typed input on those shapes into
 * values set on message properties. createUi builds a GripRecord under the property's name in
 * m_grips; mouse events come back as a shape index, which gripOfShape maps to that record. A press
 * stores the drag offset that later moves add to the cursor, and a drag never moves the shape
 * itself: the shape is redrawn when the grip property changes and onPropertyChanged recomputes the
 * record. Presses and right clicks are refused until initMessageProperties has supplied their
 * properties. Typed points take a parallel path through m_editingInfos, whose handlers convert
 * between local and user coordinates.
 */
#include "GripUiHandler.h"

#include "Annotation/AnnotationUiHandler.h"
#include "Annotation/DimensionUiHandler.h"
#include "GripUiComponent.h"
#include "OwnedDimensionUiHandler.h"
#include "SelectionInfo.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/GripBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/InputWidgetBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Properties/SimpleModificator.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/impl/InputWidget/Point2DInputWidget.h>

#include <QCoreApplication>
#include <QString>
#include <Qt>

#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

using Platform::Properties::SimpleModificator;
using Platform::Properties::SimpleValidator;
using uiplatform::inputwidget::Point2DInputWidget;

namespace {


// Drawing, hiding and removing all rebuild the name here, so a helper line can be found again from
// the grip name and its number alone: grip "A" with index 2 gives "A#2".
std::wstring gripHelperLineName(const std::string& grip, int index)
{
    // QString reads the bytes as UTF-8, so names with non-ASCII characters widen correctly;
    // copying byte by byte would break them.
    return QString::fromStdString(grip + "#" + std::to_string(index)).toStdWString();
}

// The [x, y, z] array form in which both dragged and typed positions are sent.
Dom gripUiPoint(const Vec3d& p)
{
    Dom out = Dom::Array();
    out.append(p.x);
    out.append(p.y);
    out.append(p.z);
    return out;
}

// Keeps the order of the strings; an empty vector gives an empty array, not a null value.
Dom gripUiStrings(const std::vector<std::string>& values)
{
    Dom out = Dom::Array();
    for (const std::string& value : values)
        out.append(value);
    return out;
}

// [a, b] of exactly two numbers.
bool gripUiTwoNumbers(const Dom& value, Vec2d& out)
{
    if (!value.isArray() || value.size() != 2 || !value[0].isNumber() || !value[1].isNumber())
        return false;
    // Written before the finiteness test, so out may hold NaN or infinity when the result is
    // false. Callers must use it only on true.
    out = Vec2d(value[0].asDouble(), value[1].asDouble());
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Even-odd test: counts the ring's edges that a ray from the point towards larger x crosses. For
// the square (0,0), (10,0), (10,10), (0,10) and the point (5,5), the edge at x = 10 flips the flag
// and the edge at x = 0 does not, so the point is inside. The ring needs no repeated closing
// point, because j starts at the last one.
bool gripUiInside(const std::vector<Vec2d>& ring, double x, double y)
{
    bool inside = false;
    // For an empty ring size() - 1 wraps around, but the loop body then never runs and the result
    // is false.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2d& a = ring[i];
        const Vec2d& b = ring[j];
        // The first condition holds only when a.y and b.y differ, so the division after it can't
        // be by zero. Horizontal edges are skipped for the same reason, and a vertex at exactly y
        // is counted for one side only.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

// A position counts as missing only when x and y are both NaN, the same rule createUi and
// onPropertyChanged use to hide a grip. Both properties must also be present, since openPointInput
// dereferences them without further checks.
bool GripEditingInformation::isValid() const
{
    return !(std::isnan(position.x) && std::isnan(position.y)) && sourceProperty && targetProperty;
}

GripUiHandler::GripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, journal, style)
{
    m_visibilityController = std::make_shared<VisibilityController>(this, planViewOfTool());
    m_dimensionHandler = std::make_shared<OwnedDimensionUiHandler>(*this, tool, journal, style);
    m_annotationHandler = std::make_shared<AnnotationUiHandler>(tool, journal, style);
}

// Inside a destructor the call to clearAll runs this class's own version, even if a derived class
// overrides it.
GripUiHandler::~GripUiHandler()
{
    clearAll();
    // The callback bound in initMessageProperties captures this. The property is shared and can
    // outlive the handler, so the binding has to go before the handler does.
    if (m_gripSelectionChangedProperty)
        m_gripSelectionChangedProperty->unbind(this);
}

// Returns null for a grip that has no point input, for instance one without an action handler or
// target property.
std::shared_ptr<GripEditingInformation> GripUiHandler::editingInformation(const std::string& name) const
{
    const auto it = m_editingInfos.find(name);
    return it == m_editingInfos.end() ? nullptr : it->second;
}

// Searches all records, as m_grips is keyed by name and not by shape. The pointer refers into the
// map, so it must not be kept across a call that may erase the grip.
const GripRecord* GripUiHandler::gripOfShape(int shapeIndex) const
{
    for (const auto& entry : m_grips)
        if (entry.second.shapeIndex == shapeIndex)
            return &entry.second;
    return nullptr;
}

const GripRecord* GripUiHandler::selectedGrip() const
{
    return m_gripComponent ? gripOfShape(m_gripComponent->getCurrentSelectedShape()) : nullptr;
}

// The selection is not stored in the handler but read from the last value of the message property,
// so it also reflects selections set by others. Without that property a default SelectionInfo is
// returned.
SelectionInfo GripUiHandler::currentSelection() const
{
    return m_gripSelectionChangedProperty
               ? SelectionInfo::fromDom(m_gripSelectionChangedProperty->getValue()[ContextMenuRecipe::SelectionInfo])
               : SelectionInfo();
}

// Switches the shape and its helper lines together. The lines are addressed by number up to
// helperLineCount, so that count must match what drawHelperLines last drew.
void GripUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    const auto it = m_grips.find(propertyName);
    if (m_gripComponent && it != m_grips.end() && m_gripComponent->shapeValid(it->second.shapeIndex))
        m_gripComponent->setShapeVisible(it->second.shapeIndex, visible);
    for (int i = 0; m_helperLines && it != m_grips.end() && i < it->second.helperLineCount; ++i)
        visible ? m_helperLines->showElement(gripHelperLineName(propertyName, i))
                : m_helperLines->hideElement(gripHelperLineName(propertyName, i));
}

void GripUiHandler::setGripSelected(int shapeIndex, bool selected)
{
    if (!m_gripComponent)
        return;
    // Compared before the selection changes, because afterwards the component could no longer tell
    // that this was the selected shape. Deselecting some other shape leaves the point input open.
    if (shapeIndex == m_gripComponent->getCurrentSelectedShape() && !selected)
        closePointInput();
    if (m_gripComponent->shapeValid(shapeIndex))
        m_gripComponent->setShapeSelected(shapeIndex, selected);
}

// Returns -1 for an unknown name, for a missing component and for a shape the component no longer
// accepts.
int GripUiHandler::getGripShapeIndex(const std::string& propertyName) const
{
    const auto it = m_grips.find(propertyName);
    if (!m_gripComponent || it == m_grips.end())
        return -1;
    return m_gripComponent->shapeValid(it->second.shapeIndex) ? it->second.shapeIndex : -1;
}

// Fills only what follows from the binding: positions, element ids, grip type and view direction.
// shapeIndex, helperLineCount and gripProperty stay as they are, which lets onPropertyChanged
// refresh a stored record in place. On false the record is untouched.
bool GripUiHandler::computeGripRecord(const Property& source, const Property& gripProperty, GripRecord& record)
{
    const auto binding = getBindingHandler(source, gripProperty);
    if (!binding)
        return false;
    const std::vector<Vec3d> points = binding->getGeometryPoints(source);
    if (points.empty())
        return false;
    record.localPosition = points.front();
    // A NaN z means the point carries no height of its own. It is put on the terrain and raised
    // slightly: terrain at 12 gives about 12.4875. This has to come before the world position is
    // derived from it.
    if (std::isnan(record.localPosition.z))
        record.localPosition.z = terrainElevationAt(record.localPosition) + static_cast<double>(0.4875f);
    record.worldPosition = FeaturePropertyUiHandlerBase::local2World(record.localPosition, false);
    if (const auto grip = std::dynamic_pointer_cast<GripBindingHandlerBase>(binding)) {
        record.elementIds = grip->getGripElementIds(source);
        record.gripType = grip->getGripType();
    }
    AnnoStyleRecord style;
    // An empty direction stands for a binding without a readable annotation style; it also clears
    // the value left from an earlier computation.
    record.viewDirection = readAnnoStyle(source, style) ? style.viewDirection : std::string();
    return true;
}

// Returns the index of the new shape, or -1 when the binding handler is not a grip handler or
// gives no usable key.
int GripUiHandler::createGripShape(const Property& source, const Property& gripProperty)
{
    const auto grip = std::dynamic_pointer_cast<GripBindingHandlerBase>(getBindingHandler(source, gripProperty));
    if (!grip || !m_gripComponent)
        return -1;
    const std::string key = grip->createShape(source, *m_gripComponent, screenScale());
    char* end = nullptr;
    const long index = std::strtol(key.c_str(), &end, 10);
    // The whole key must be a number: "12" gives 12, "12a" leaves *end at 'a' and gives -1. The
    // empty key is tested apart, as strtol would then leave end on the terminating zero and look
    // successful.
    return key.empty() || *end ? -1 : static_cast<int>(index);
}

// The handler takes the shape key as text, so the index is turned back into the form createShape
// returned. The current screen scale is passed each time, so calling this again after a zoom
// resizes the shape.
bool GripUiHandler::updateGripShape(const Property& source, const Property& gripProperty, const GripRecord& record)
{
    const auto grip = std::dynamic_pointer_cast<GripBindingHandlerBase>(getBindingHandler(source, gripProperty));
    return grip && m_gripComponent
           && grip->updateShape(std::to_string(record.shapeIndex), source, *m_gripComponent, screenScale());
}

void GripUiHandler::drawHelperLines(const std::string& name, const Property& source, const Property& gripProperty,
                                    GripRecord& record)
{
    // Old lines go first, because the new set may be smaller and leftovers would stay on screen.
    // This also sets the count to 0, so numbering starts again at "#0".
    removeHelperLines(name, record);
    const auto grip = std::dynamic_pointer_cast<GripBindingHandlerBase>(getBindingHandler(source, gripProperty));
    const std::vector<std::vector<Vec3d>> lines = grip ? grip->getHelperLines(source) : std::vector<std::vector<Vec3d>>();
    if (lines.empty() || !canvas())
        return;
    if (!m_helperLines) {
        // Created with the first line that is needed and then shared by all grips, which is why
        // element names contain the grip name.
        m_helperLines = std::make_shared<Gizmos::PlaygroundSceneGraphicsGizmo>(dynamic_cast<DrawToolBase*>(tool()),
                                                                             canvas(), localEditCS());
        m_helperLines->Show();
    }
    for (const std::vector<Vec3d>& line : lines) {
        // Skipped before a number is taken, so the numbers stay without gaps. Lines of 3, 1 and 2
        // points become "#0" and "#1" with a count of 2.
        if (line.size() < 2)
            continue;
        GeometryBuffer geometry;
        geometry.SetGeometryType(GeometryBuffer::GT_LineString);
        bool first = true;
        for (const Vec3d& point : line) {
            geometry.AddPoint(first, point);
            first = false;
        }
        const std::wstring element = gripHelperLineName(name, record.helperLineCount++);
        m_helperLines->updateLines(element, geometry, Color(0x1C, 0x32, 0x4A), false);
    }
}

// Sets the count to 0 even when there is no gizmo, so the record never claims lines that are not
// drawn.
void GripUiHandler::removeHelperLines(const std::string& name, GripRecord& record)
{
    for (int i = 0; m_helperLines && i < record.helperLineCount; ++i)
        m_helperLines->removeElement(gripHelperLineName(name, i));
    record.helperLineCount = 0;
}

// Does nothing for a name that already has a record; later changes arrive through
// onPropertyChanged instead. A binding that yields no point leaves no record either.
void GripUiHandler::createUi(const Property* source, const std::shared_ptr<Property>& gripProperty)
{
    if (!source || !gripProperty || !canvas() || m_grips.count(gripProperty->getName()))
        return;
    if (!m_gripComponent)
        m_gripComponent = std::make_shared<GripUiComponent>(canvas(), localEditCS(), Vec3f(0, 0, 0));
    GripRecord record;
    if (!computeGripRecord(*source, *gripProperty, record))
        return;
    const std::string& name = gripProperty->getName();
    // Noted before the position is overwritten with the origin. The record then holds usable
    // numbers, and the hidden state lives in the visibility controller alone.
    const bool hidden = std::isnan(record.localPosition.x) && std::isnan(record.localPosition.y);
    if (hidden)
        record.localPosition = Vec3d(0, 0, 0);
    // A plain pointer that does not own the property.
    record.gripProperty = gripProperty.get();
    record.shapeIndex = createGripShape(*source, *gripProperty);
    drawHelperLines(name, *source, *gripProperty, record);
    m_gripComponent->Show();
    // The map receives a copy, so the shape index and the line count have to be in the record by
    // now. A value set on the local record after this line would be lost.
    m_grips[name] = record;
    // Registered first: the controller ignores custom visibility for a name
    // it does not know yet.
    m_visibilityController->setViewBasedVisibility(name, record.viewDirection);
    if (hidden)
        m_visibilityController->setCustomVisibility(name, false);
    followChanges(gripProperty);
    collectMessageProperties(record.gripType, *source, *gripProperty);
    FeaturePropertyUiHandlerBase::createUi(source, gripProperty);
    m_dimensionHandler->createUi(source, gripProperty);
    preparePointInput(*source, gripProperty, record);
}

// The three message properties are kept per grip type, not per grip: the first grip of a type
// supplies them, and later grips of that type return early.
void GripUiHandler::collectMessageProperties(const std::string& gripType, const Property& source,
                                             const Property& gripProperty)
{
    if (m_mouseLocationProperties.count(gripType) && m_mouseButtonUpProperties.count(gripType)
        && m_escapeKeyDownProperties.count(gripType))
        return;
    const auto handlers = source.getBindingHandlers(&gripProperty);
    // There is no break, so each action handler overwrites the one before. Walking backwards, the
    // action handler nearest the front of the list is the one that remains.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const auto action = std::dynamic_pointer_cast<FeaturePropertyActionBindingHandlerBaseAbstract>(*it);
        if (!action)
            continue;
        // The result is stored unchecked; the event methods test each entry for null before they
        // set a value.
        m_mouseLocationProperties[gripType] = action->getActionProperty("_mouseLocation");
        m_mouseButtonUpProperties[gripType] = action->getActionProperty("_mouseButtonUp");
        m_escapeKeyDownProperties[gripType] = action->getActionProperty("_escapeKeyDown");
    }
}

bool GripUiHandler::modelBoundaryLocal(std::vector<Vec2d>& polygon) const
{
    // Cleared first, so points from an earlier call never mix with the new ring. On false the
    // vector may still hold one or two points and must not be used.
    polygon.clear();
    KvonView* shown = view();
    const KvonModel* model = shown ? shown->Model() : nullptr;
    const LocalCSTransforms* cs = localEditCS();
    const std::shared_ptr<GeometryBuffer> boundary = model ? model->getBoundary() : nullptr;
    if (!boundary || !cs || boundary->cntr_count() < 1)
        return false;
    // The outer ring, from the model's coordinates into the edit frame.
    const size_t start = boundary->cntr_start(0);
    // Only contour 0 is read; further contours of the boundary play no part in the test.
    for (size_t i = start; i < start + boundary->cntr_size(0); ++i) {
        const Vec3d local = cs->world2LocalPoint(boundary->GetPoint(i));
        polygon.emplace_back(local.x, local.y);
    }
    return polygon.size() >= 3;
}

bool GripUiHandler::typedPointInsideBoundary(const Dom& typed) const
{
    std::vector<Vec2d> boundary;
    // The size is tested again because modelBoundaryLocal is virtual and an override may return
    // true with too few points.
    if (!modelBoundaryLocal(boundary) || boundary.size() < 3)
        return true;
    Vec2d xy;
    if (!gripUiTwoNumbers(typed, xy))
        return true; // the modificator keeps the point
    // The ring is in local coordinates and the typed numbers are in user coordinates, so the point
    // is converted before the two are compared. Height has no influence.
    const Vec3d local = userCS2Local(Vec3d(xy.x, xy.y, 0.0), false);
    return gripUiInside(boundary, local.x, local.y);
}

Dom GripUiHandler::typedPointMessage(const Dom& typed, const std::string& targetName,
                                     const std::vector<std::string>& elementIds) const
{
    // The origin serves as the current position when no grip is selected or its editing
    // information is not valid.
    Vec3d current(0, 0, 0);
    if (const GripRecord* grip = selectedGrip())
        if (const auto it = m_editingInfos.find(grip->gripProperty ? grip->gripProperty->getName() : std::string());
            it != m_editingInfos.end() && it->second->isValid())
            current = it->second->position;
    Vec3d next = current;
    Vec2d xy;
    if (gripUiTwoNumbers(typed, xy)) {
        // The current point goes to user coordinates and back with z set to 0, so that it passes
        // through the same conversion as the typed point and the two can be compared.
        const Vec3d user = local2UserCS(current, true);
        const Vec3d back = userCS2Local(Vec3d(user.x, user.y, 0.0), true);
        const Vec3d wanted = userCS2Local(Vec3d(xy.x, xy.y, 0.0), true);
        // The input shows rounded numbers, so confirming them unchanged must not move the grip.
        // Where user and local axes coincide, a grip at (100.004, 50, 7) and a typed [100, 50]
        // differ by 0.004 and the grip stays; a typed [105, 50] gives (105, 50, 7). A larger
        // difference on one axis replaces both x and y, while z is kept.
        if (std::fabs(back.x - wanted.x) > 0.01 || std::fabs(back.y - wanted.y) > 0.01) {
            next.x = wanted.x;
            next.y = wanted.y;
        }
    }
    Dom out = Dom::Object();
    out["_gripInfo"] = gripUiStrings(elementIds);
    // No modifier key belongs to a typed value; a drag puts the event's modifiers under the same
    // key.
    out["_keypressed"] = 0;
    out[targetName] = gripUiPoint(next);
    return out;
}

// Builds the editing information that openPointInput later uses; nothing is shown yet. If a
// handler, a point or the target property is missing, the method returns without an entry, and
// selecting the grip then opens no input.
void GripUiHandler::preparePointInput(const Property& source, const std::shared_ptr<Property>& gripProperty,
                                      const GripRecord& record)
{
    const auto binding = getBindingHandler(source, *gripProperty);
    const auto action = getActionBindingHandler(source, *gripProperty);
    if (!binding || !action)
        return;
    // The handler nearest the end decides: a typed-value handler places the
    // input on its label and gives its unit, a plain one at the grip's point.
    Vec3d position;
    int unitType = 1;
    bool placed = false;
    const auto handlers = source.getBindingHandlers(gripProperty.get());
    for (auto it = handlers.rbegin(); it != handlers.rend() && !placed; ++it) {
        if (const auto input = std::dynamic_pointer_cast<InputWidgetBindingHandlerBase>(*it)) {
            // Parameter 0.5 asks for the label point at the middle of the parameter range.
            position = input->getAnnoPointAtParam(source, 0.5);
            unitType = static_cast<int>(input->unitType());
            placed = true;
        } else if (const auto plain = std::dynamic_pointer_cast<FeaturePropertyBindingHandlerBase>(*it)) {
            const std::vector<Vec3d> points = plain->getGeometryPoints(source);
            if (points.empty())
                return;
            position = points.front();
            // Takes the terrain height without the small lift computeGripRecord adds.
            // onGripSelectionChanged replaces this position with the record's before the input
            // opens.
            if (std::isnan(position.z))
                position.z = terrainElevationAt(position);
            placed = true;
        }
    }
    if (!placed)
        return;
    // The target depends on both the base element and the name of the source property, so the same
    // action handler can serve several sources.
    const std::string baseId = binding->getElementIdDom(source)["BaseId"].asString();
    const auto target = action->getTargetProperty(baseId, source.getName());
    if (!target)
        return;

    auto info = std::make_shared<GripEditingInformation>();
    info->unitType = unitType;
    info->sourceProperty = gripProperty;
    info->targetProperty = target;
    info->position = position;
    // Turns the grip's [x, y, z] into the [X, Y] the input shows. A value of any other form is
    // shown as the local origin in user coordinates. The z is dropped; typedPointMessage brings
    // the height back from the current position.
    info->sourceHandlers.push_back(SimpleModificator::Create([this](const Dom& value) {
        Vec3d local(0, 0, 0);
        if (value.isArray() && value.size() == 3 && value[0].isNumber() && value[1].isNumber() && value[2].isNumber())
            local = Vec3d(value[0].asDouble(), value[1].asDouble(), 0.0);
        const Vec3d user = local2UserCS(Vec3d(local.x, local.y, 0.0), true);
        Dom out = Dom::Array();
        out.append(user.x);
        out.append(user.y);
        return out;
    }));
    // The second function is true for a point outside the boundary, the case the message
    // describes, hence the negation.
    info->targetHandlers.push_back(SimpleValidator::Create(
        [](const Dom&) { return true; }, [this](const Dom& typed) { return !typedPointInsideBoundary(typed); },
        [](auto) { return QCoreApplication::translate("CDG", "Point is out of model boundary").toStdString(); },
        true));
    // Name and ids are copied into the lambda, as it runs long after this call and after the
    // record passed in has gone.
    const std::string targetName = target->getName();
    const std::vector<std::string> ids = record.elementIds;
    // Stands after the validator because its result is a message object. typedPointInsideBoundary
    // accepts anything that is not two numbers, so given that object it would have nothing to
    // test.
    info->targetHandlers.push_back(SimpleModificator::Create(
        [this, targetName, ids](const Dom& typed) { return typedPointMessage(typed, targetName, ids); }));
    m_editingInfos[gripProperty->getName()] = info;
}

void GripUiHandler::openPointInput(const std::shared_ptr<GripEditingInformation>& info)
{
    if (!info || !info->isValid() || !tool() || !view())
        return;
    // At most one point input is open at a time; the previous one is hidden before its pointer is
    // replaced.
    closePointInput();
    m_pointInput = std::make_shared<Point2DInputWidget>(nullptr, Vec<2, double>(0, 0), info->sourceProperty->getName());
    const int precision = UnitsManager::getPrecision(static_cast<UnitType>(info->unitType));
    // The widget receives plain pointers to the two properties, so it must be closed before the
    // editing information that holds them is dropped.
    m_pointInput->bindValueSource(info->sourceProperty.get(), precision, precision + 3, info->sourceHandlers);
    m_pointInput->bindValueTarget(info->targetProperty.get(), info->targetHandlers);
    placePointInput(info->position, true);
    m_pointInput->activateWindow();
}

// Centres the input on the point and places it one and a half heights up. With a widget of 120 by
// 40 and the point at (300, 200), it goes to (240, 140). With show false, an open input is only
// moved; with no input, nothing happens.
void GripUiHandler::placePointInput(const Vec3d& position, bool show)
{
    if (!m_pointInput)
        return;
    const auto q = local2GlobalScreen(position);
    const BBox<2, int> bounds = m_pointInput->getBounds();
    const int width = bounds.max.x - bounds.min.x;
    const int height = bounds.max.y - bounds.min.y;
    const int x = static_cast<int>(q[0] - width / 2);
    const int y = static_cast<int>(q[1] - 1.5 * height);
    if (show)
        m_pointInput->show(Vec<2, int>(x, y));
    else
        m_pointInput->setPosition(x, y);
}

// Can be called at any time; without an open input it does nothing.
void GripUiHandler::closePointInput()
{
    if (!m_pointInput)
        return;
    m_pointInput->hide();
    m_pointInput.reset();
}

// The first property of each name is kept, and later ones of the same name are ignored. Only the
// selection message is listened to; the other two are only written.
void GripUiHandler::initMessageProperties(const std::vector<std::shared_ptr<Property>>& messages)
{
    for (const auto& message : messages) {
        if (!message)
            continue;
        const std::string& name = message->getName();
        if (name == Msg_GripSelectionChanged && !m_gripSelectionChangedProperty) {
            m_gripSelectionChangedProperty = message;
            message->bindChanged(this, [this](const Property*, const Dom& value) { onGripSelectionChanged(value); });
        } else if (name == Msg_CursorUpdate && !m_cursorUpdateProperty) {
            m_cursorUpdateProperty = message;
        } else if (name == Msg_ContextMenu_RequestMenuRecipe && !m_requestMenuRecipeProperty) {
            m_requestMenuRecipeProperty = message;
        }
    }
}

// Also reached through the value onLeftMouseButtonDown itself sets, so a press on a grip and a
// selection made elsewhere take the same path. Selecting an element drops the grip selection;
// other selection types are ignored.
void GripUiHandler::onGripSelectionChanged(const Dom& value)
{
    if (!m_gripComponent)
        return;
    const SelectionInfo selection = SelectionInfo::fromDom(value[ContextMenuRecipe::SelectionInfo]);
    if (selection.typeString == "element") {
        setGripSelected(m_gripComponent->getCurrentSelectedShape(), false);
    } else if (selection.typeString == "grip") {
        // The grip is taken from the component's selected shape, not from the ids in the message.
        const GripRecord* grip = selectedGrip();
        if (!grip || !grip->gripProperty)
            return;
        const auto info = editingInformation(grip->gripProperty->getName());
        if (info && info->isValid()) {
            // The stored position may date from createUi, so it is refreshed from the record
            // before the input is placed and used as the current point.
            info->position = grip->localPosition;
            openPointInput(info);
        }
    }
}

bool GripUiHandler::onLeftMouseButtonDown(const MouseEvent& event)
{
    if (!m_gripSelectionChangedProperty || !m_gripComponent)
        return false;
    // Starts from the existing selection, so that fields not set below, such as the class name and
    // asset id used for snapping, are kept.
    SelectionInfo selection = currentSelection();
    int shape = -1;
    if (!m_gripComponent->onLeftMouseButtonDown(event, shape))
        return false;
    // The component took the press although it hit no shape: the event counts as used, but no
    // selection is sent.
    if (shape == -1)
        return true;
    if (const GripRecord* grip = gripOfShape(shape)) {
        selection.typeString = "grip";
        selection.elemIds = grip->elementIds;
        selection.mouseLocLCS = grip->localPosition;
    }
    Dom message = Dom::Object();
    message[ContextMenuRecipe::SelectionInfo] = selection.toDom();
    m_gripSelectionChangedProperty->setValue(message);
    if (m_cursorUpdateProperty)
        m_cursorUpdateProperty->setValue(Dom(Msg_ClosedHandCursor));
    Vec3d p = selection.mouseLocLCS;
    // The working plane is set to the grip's own height before z is replaced by the terrain height
    // for the projection.
    setWorkingPlaneElevation(p.z);
    p.z = terrainElevationAt(p);
    const Vec3f s = world2Screen(FeaturePropertyUiHandlerBase::local2World(p, false));
    // Distance in pixels from the cursor to the projected grip, so the grip does not jump to the
    // cursor when the drag starts. A grip at (200, 100) pressed at (197, 104) gives (3, -4); a
    // move to (250, 150) is then read as (253, 146).
    m_dragOffset = Vec2f(s.x - event.x, s.y - event.y);
    return true;
}

// Returns true whenever the component took the move, even if no message could be sent for lack of
// a selected grip or a property for its type.
bool GripUiHandler::onMousePosition(const MouseEvent& event)
{
    if (!m_gripComponent || !m_gripComponent->OnMousePosition(event))
        return false;
    const GripRecord* grip = selectedGrip();
    if (!grip)
        return true;
    const auto location = m_mouseLocationProperties.find(grip->gripType);
    if (location == m_mouseLocationProperties.end() || !location->second)
        return true;
    Vec3d p = screen2Local(event.x + m_dragOffset.x, event.y + m_dragOffset.y, true);
    // Snapping is off only when Control is the sole modifier; Control together with Shift still
    // snaps.
    if (event.modifiers != Qt::ControlModifier && m_gripSelectionChangedProperty)
        if (auto* edit = dynamic_cast<EditTool*>(tool())) {
            const SelectionInfo selection = currentSelection();
            const Database* db = view() ? view()->Db() : nullptr;
            const short classId = db ? static_cast<short>(db->GetClassID(QString::fromStdString(selection.className).toStdWString())) : -1;
            if (const DrawToolSettings* settings = edit->GetDrawSettings(classId, -1)) {
                // The edited asset is left out, otherwise the grip would snap to the geometry it
                // is moving.
                const std::set<ClassFeatureID> exclude{selection.assetCfid};
                Vec3d snapped;
                if (edit->SnapGeom(p, *settings, snapped, true, &exclude))
                    p = snapped;
            }
        }
    // Keeps the editing position level with the drag, so typedPointMessage later starts from the
    // dragged point and not from where the drag began.
    if (grip->gripProperty)
        if (const auto info = editingInformation(grip->gripProperty->getName()); info && info->isValid())
            info->position = p;
    closePointInput();
    Dom message = Dom::Object();
    message["_mouseLocation"] = gripUiPoint(p);
    message["_gripInfo"] = gripUiStrings(grip->elementIds);
    message["_keypressed"] = event.modifiers;
    message["_isByMouseDragging"] = true;
    // Sent last: the answer may change the grip property and rewrite the record that grip points
    // to.
    location->second->setValue(message);
    return true;
}

// True only when a release message was sent for the grip's type; a release the component took
// without such a property returns false. The waypoint is logged in both cases, with an empty grip
// type in the second.
bool GripUiHandler::onLeftMouseButtonUp(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    bool handled = false;
    int shape = -1;
    if (m_gripComponent && m_gripComponent->onLeftMouseButtonUp(event, shape)) {
        std::string gripType;
        if (const GripRecord* grip = gripOfShape(shape)) {
            const auto up = m_mouseButtonUpProperties.find(grip->gripType);
            if (up != m_mouseButtonUpProperties.end() && up->second) {
                up->second->setValue(Dom(event.modifiers));
                handled = true;
                gripType = grip->gripType;
            }
        }
        if (m_gripSelectionChangedProperty) {
            const SelectionInfo selection = currentSelection();
            logOperationWaypoint(selection.className, gripType, selection.typeString, viewAngle(), handled);
        }
    }
    if (handled && m_cursorUpdateProperty)
        m_cursorUpdateProperty->setValue(Dom(Msg_RestoreCursor));
    return handled;
}

// Asks for a menu without changing the published selection: the grip data goes into a local copy
// that is sent with the request. If no grip was hit, the current selection is sent as it is. The
// result is whatever setValue reports.
bool GripUiHandler::onRightMouseButtonDown(const MouseEvent& event)
{
    if (!m_gripSelectionChangedProperty || !m_requestMenuRecipeProperty || !m_gripComponent)
        return false;
    SelectionInfo selection = currentSelection();
    int shape = -1;
    if (!m_gripComponent->onRightMouseButtonDown(event, shape))
        return false;
    if (const GripRecord* grip = gripOfShape(shape)) {
        selection.typeString = "grip";
        selection.gripTypeString = grip->gripType;
        selection.elemIds = grip->elementIds;
        selection.mouseLocLCS = grip->localPosition;
    }
    Dom message = Dom::Object();
    message[ContextMenuRecipe::SelectionInfo] = selection.toDom();
    return m_requestMenuRecipeProperty->setValue(message);
}

bool GripUiHandler::onKeyDown(const int& key)
{
    if (!m_gripComponent || key != Qt::Key_Escape)
        return false;
    // Closed before the grip is looked up, so Escape dismisses the input even when the method then
    // returns false.
    closePointInput();
    const GripRecord* grip = selectedGrip();
    if (!grip)
        return false;
    const auto escape = m_escapeKeyDownProperties.find(grip->gripType);
    if (escape == m_escapeKeyDownProperties.end() || !escape->second)
        return false;
    // The value is a counter, so every press differs from the last: 0, 1, 2. Sending a constant
    // would leave the value unchanged from the second press on.
    escape->second->setValue(Dom(escape->second->getValue().asInt(0) + 1));
    return m_gripComponent->onKeyDown(key);
}

bool GripUiHandler::onGizmoUpdate(float x, float y, double time, DesignGeometryUI::ViewChangeInfo& change)
{
    if (!m_gripComponent || !m_visibilityController || !m_dimensionHandler)
        return false;
    const float scale = change.screenScale;
    // Worked out before the base class receives the change, while screenScale() still gives the
    // scale the shapes were drawn with. A NaN on either side means there is no scale to compare,
    // and nothing is redrawn.
    const bool differs = !std::isnan(scale) && !std::isnan(screenScale()) && scale != screenScale();
    FeaturePropertyUiHandlerBase::onGizmoUpdate(x, y, time, change);
    if (differs)
        for (const auto& entry : m_grips) {
            const GripRecord& grip = entry.second;
            if (!grip.gripProperty || !m_gripComponent->shapeValid(grip.shapeIndex))
                continue;
            for (Property* binding : grip.gripProperty->getBindingProperties())
                if (binding)
                    updateGripShape(*binding, *grip.gripProperty, grip);
        }
    // An open input has a fixed screen position, so it is moved after its grip whenever the view
    // updates.
    if (const GripRecord* grip = selectedGrip())
        placePointInput(grip->localPosition, false);
    m_dimensionHandler->onGizmoUpdate(x, y, time, change);
    return true;
}

void GripUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!m_gripComponent || !property)
        return;
    const auto it = m_grips.find(property->getName());
    if (it == m_grips.end())
        return;
    // Taken by reference, so the new position goes straight into m_grips while the shape index and
    // line count survive for the two redraw calls below.
    GripRecord& record = it->second;
    for (Property* binding : property->getBindingProperties()) {
        if (!binding || !computeGripRecord(*binding, *property, record))
            return;
        const bool placed = !(std::isnan(record.localPosition.x) && std::isnan(record.localPosition.y));
        // Uses the same NaN rule as createUi, and the test must come before the position is reset
        // to the origin. A grip that gets a real position again becomes visible here.
        m_visibilityController->setCustomVisibility(property->getName(), placed);
        if (!placed)
            record.localPosition = Vec3d(0, 0, 0);
        updateGripShape(*binding, *property, record);
        drawHelperLines(property->getName(), *binding, *property, record);
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
    m_dimensionHandler->onPropertyChanged(property, value);
    m_annotationHandler->onPropertyChanged(property, value);
}

// Removes the grips whose names are missing from the list; it does not create new ones. A null
// list removes every grip.
void GripUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    // The loop erases from m_grips, so it walks a copy; erasing the current entry of the map
    // itself would invalidate the iterator.
    const auto grips = m_grips;
    for (const auto& entry : grips) {
        if (properties && properties->getProperty(entry.first))
            continue;
        // Comes before the erasing, so that an input open on this grip is closed while its editing
        // information still holds the properties it is bound to.
        setGripSelected(entry.second.shapeIndex, false);
        m_grips.erase(entry.first);
        m_editingInfos.erase(entry.first);
        stopFollowing(entry.first);
        if (m_gripComponent)
            m_gripComponent->removeShape(entry.second.shapeIndex);
        // A second copy, because removeHelperLines resets the count and the loop entry is const.
        GripRecord gone = entry.second;
        removeHelperLines(entry.first, gone);
        m_visibilityController->removeFromCache(entry.first);
    }
    // Passes the current view mode again, with the second argument set, now that the removed names
    // have left the cache.
    m_visibilityController->onViewChange(m_visibilityController->isPlanView(), true);
    m_dimensionHandler->synchronize(properties);
    m_annotationHandler->synchronize(properties);
}

void GripUiHandler::clearAll()
{
    // Done first, so that no property change arrives while shapes and records are being taken
    // apart.
    stopFollowingAll();
    if (m_gripComponent)
        for (const auto& entry : m_grips)
            m_gripComponent->removeShape(entry.second.shapeIndex);
    m_gripComponent.reset();
    // The gizmo is released as a whole, so the lines need not be removed one by one. A later
    // drawHelperLines creates a new one.
    m_helperLines.reset();
    m_grips.clear();
    if (m_dimensionHandler)
        m_dimensionHandler->clearAll();
    if (m_annotationHandler)
        m_annotationHandler->clearAll();
    closePointInput();
}

void GripUiHandler::removeUi(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        m_grips.erase(name);
        stopFollowing(name);
    }
    m_dimensionHandler->removeUi(names);
    m_annotationHandler->removeUi(names);
}

void GripUiHandler::hideAll() {}

void GripUiHandler::showAll() {}

// Takes the component's own description and appends one child per grip, named after the property
// and typed by grip type. Without a component the result is an empty Dom; without a child maker no
// grips are added.
Dom GripUiHandler::getUiHandlerDom(const ChildMaker& childMaker)
{
    if (!m_gripComponent)
        return Dom();
    Dom dom = m_gripComponent->GetDom(
        [&childMaker](const Vec3f& local, const std::string& name, const std::string& type, const ObjectInfo* object) {
            return childMaker ? childMaker(Vec3d(local.x, local.y, local.z), name.c_str(), type.c_str(), object)
                              : Dom();
        },
        std::string(), false);
    // A reference into dom, so the children appended below end up in the returned value. It is
    // made an array first in case the component reported none.
    Dom& children = dom["children"];
    if (!children.isArray())
        children = Dom::Array();
    for (const auto& entry : m_grips) {
        // The child is located at the shape's hot spot as the component reports it, not at the
        // record's local position.
        const Vec3f spot = m_gripComponent->shapeHotSpot(entry.second.shapeIndex);
        const ObjectInfo id = m_gripComponent->shapeSelectionID(entry.second.shapeIndex);
        if (childMaker)
            children.append(childMaker(Vec3d(spot.x, spot.y, spot.z), entry.first.c_str(),
                                       entry.second.gripType.c_str(), &id));
    }
    return dom;
}

} // namespace DesignGeometry
} // namespace kvon
