/*
 * Draws property texts as labels on the profile-view graph and turns a clicked label into a value
 * field. createUi draws through drawLabel first and only then records the name in m_labels, which
 * the later calls test before they touch the graph. While labels exist the hook passes mouse input
 * to onGraphMouse, which hands a hit to editLabel. At most one field is open; m_editor,
 * m_editorSource, m_keys and m_edited describe it together, and closeEditor drops them together.
 * Labels leave through removeUi, which keeps the name set, the weak properties and the graph's
 * items in step.
 */
#include "ProfileViewAnnotationUiHandler.h"

#include <Framework/FeaturePropertySystem/ProfileViewGraph.h>
#include <Framework/Graphs/GraphCanvas.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/VisibilityController.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <QKeyEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <limits>

namespace kvon {
namespace DesignGeometry {

ProfileViewAnnotationUiHandler::ProfileViewAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                               std::shared_ptr<Dom> style)
    : AnnotationUiHandler(tool, std::move(journal), std::move(style))
{
}

namespace {

// Pixels around a label's text that still count as the label.
constexpr double kProfileLabelMargin = 3.0;

} // namespace

// Return (once the field has taken the value) and Escape end the typing.
class ProfileViewAnnotationUiHandler::EditorKeys : public QObject {
public:
    explicit EditorKeys(std::function<void()> close) : m_close(std::move(close)) {}
    // The field went another way: a key's late close does nothing.
    void disarm() { m_close = nullptr; }

protected:
    // Only Escape is swallowed. Return and Enter pass on to the line edit, which takes the typed
    // value before the zero timer fires.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // The field goes after its key is handled, never under it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The timer has this filter as its context object, so Qt drops the pending call if the
        // filter is destroyed first.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            QTimer::singleShot(0, this, [this] {
                // Two quick Returns queue two calls: the first closes the field and disarms the
                // filter, so the second finds m_close empty.
                if (m_close)
                    m_close();
            });
        return key == Qt::Key_Escape;
    }

private:
    std::function<void()> m_close;
};

ProfileViewAnnotationUiHandler::~ProfileViewAnnotationUiHandler()
{
    // Runs here because the labels, the hook and the open field are members of this class and are
    // gone by the time the base destructor runs.
    ProfileViewAnnotationUiHandler::clearAll();
}

const LocalCSTransforms* ProfileViewAnnotationUiHandler::localEditCS() const
{
    // Label points are already graph coordinates, so there is no local system to offer.
    return nullptr;
}

ICanvas* ProfileViewAnnotationUiHandler::canvas() const
{
    return profileViewCanvas();
}

GraphCanvas* ProfileViewAnnotationUiHandler::graphCanvas() const
{
    return profileViewCanvas();
}

QWidget* ProfileViewAnnotationUiHandler::labelWidget() const
{
    return profileViewWidget();
}

// Serves both the first drawing and each redraw. False means that nothing was drawn: no graph, no
// record for this binding, or a point that cannot be placed.
bool ProfileViewAnnotationUiHandler::drawLabel(const Property* bindingProperty, const Property& property)
{
    GraphCanvas* graph = graphCanvas();
    AnnoUiRecord record;
    bool arc = false;
    if (!graph || !fillAnnoUiRecord(bindingProperty, &property, m_dimensionMode, record, arc))
        return false;
    // front() needs at least one point, so a true result from fillAnnoUiRecord has to imply a
    // non-empty list.
    const Vec3d& at = record.points.front();
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    // A second point is what the label belongs to (a curve's PVI): the
    // label stands on the other side, leaving that point's grip free.
    const bool below = record.points.size() > 1 && record.points[1].y > at.y;
    // The property name is the item's key on the graph, the same one used to hide, hit-test and
    // remove it. With points (100, 50) and (100, 52) the second is higher, so below is true and
    // the text hangs under the first.
    graph->setLabel(QString::fromStdString(property.getName()), QPointF(at.x, at.y),
                    QString::fromStdWString(record.text), below);
    return true;
}

void ProfileViewAnnotationUiHandler::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    // drawLabel stands last on purpose: a name that is already present is not drawn again, and a
    // failed drawing leaves nothing registered.
    if (!bindingProperty || !property || m_labels.count(property->getName()) || !drawLabel(bindingProperty, *property))
        return;
    const std::string& name = property->getName();
    // Registered before changes are followed, since onPropertyChanged ignores names that are not
    // in m_labels.
    m_labels.insert(name);
    // Held weakly, so a label does not keep its property alive; editLabel must lock it and cope
    // with null.
    m_properties[name] = property;
    m_hook.bind();
    AnnoStyleRecord style;
    if (m_visibilityController)
        m_visibilityController->setViewBasedVisibility(name, readAnnoStyle(*bindingProperty, style) ? style.viewDirection
                                                                                                    : std::string());
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(bindingProperty, property);
}

void ProfileViewAnnotationUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    if (!property || !m_labels.count(property->getName()))
        return;
    // All bindings draw under the one property name, so with several of them the last that
    // succeeds decides what the label shows.
    for (Property* binding : property->getBindingProperties())
        if (binding)
            drawLabel(binding, *property);
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ProfileViewAnnotationUiHandler::onUnitChanged(const std::shared_ptr<PropertyList>& properties)
{
    if (!properties)
        return;
    // Works on a copy, so the iteration stays valid even if a call made from onPropertyChanged
    // adds or removes labels.
    const auto names = m_labels;
    for (const std::string& name : names)
        if (const auto property = properties->getProperty(name))
            onPropertyChanged(property.get(), Dom("onUnitChanged"));
}

void ProfileViewAnnotationUiHandler::setVisibility(const std::string& propertyName, bool visible)
{
    if (GraphCanvas* graph = graphCanvas(); graph && m_labels.count(propertyName))
        graph->setItemVisible(QString::fromStdString(propertyName), visible);
}

void ProfileViewAnnotationUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    // Names are gathered first because removeUi erases from m_labels, which would invalidate this
    // loop's iterator. A null list counts as every property being gone.
    std::vector<std::string> gone;
    for (const std::string& name : m_labels)
        if (!properties || !properties->getProperty(name))
            gone.push_back(name);
    if (!gone.empty())
        removeUi(gone);
}

void ProfileViewAnnotationUiHandler::removeUi(const std::vector<std::string>& names)
{
    // The graph may be null here; the bookkeeping below is still cleared and only the marker
    // removal is skipped.
    GraphCanvas* graph = profileViewCanvas(false);
    for (const std::string& name : names) {
        stopFollowing(name);
        if (name == m_edited)
            closeEditor();
        m_properties.erase(name);
        // erase returns 0 for a name this handler never drew, so another owner's marker of that
        // name is left alone.
        if (m_labels.erase(name) && graph)
            graph->removeMarker(QString::fromStdString(name));
        if (m_visibilityController)
            m_visibilityController->removeFromCache(name);
    }
    if (m_labels.empty())
        m_hook.unbind();
}

bool ProfileViewAnnotationUiHandler::onGraphMouse(const GraphCanvas::MouseInput& input)
{
    if (input.kind != GraphCanvas::MouseInput::Press || input.button != Qt::LeftButton)
        return false;
    GraphCanvas* graph = profileViewCanvas(false);
    if (!graph)
        return false;
    // The hit test is done in pixels, so the margin stays the same at any zoom. A text box from
    // (10, 20) to (50, 32) takes clicks from (7, 17) to (53, 35).
    const QPointF pixel = graph->toPixel(input.point);
    // The set is sorted by name, so where labels overlap the first visible one in that order gets
    // the click. Its editLabel result is returned, which leaves the click to others when no field
    // opens.
    for (const std::string& name : m_labels) {
        const QString item = QString::fromStdString(name);
        const QRectF box = graph->labelRect(item).adjusted(-kProfileLabelMargin, -kProfileLabelMargin,
                                                          kProfileLabelMargin, kProfileLabelMargin);
        if (graph->isItemVisible(item) && box.contains(pixel))
            return editLabel(name);
    }
    // A click elsewhere ends the typing.
    closeEditor();
    return false;
}

bool ProfileViewAnnotationUiHandler::editLabel(const std::string& name)
{
    GraphCanvas* graph = profileViewCanvas(false);
    const auto found = m_properties.find(name);
    const std::shared_ptr<Property> property = found == m_properties.end() ? nullptr : found->second.lock();
    if (!graph || !property || !graph->plotArea())
        return false;
    // Takes the first binding that has both a handler and a target property; bindings without
    // either are passed over.
    for (Property* binding : property->getBindingProperties()) {
        const auto handler = binding ? getBindingHandler(*binding, *property) : nullptr;
        const auto target = handler ? findTargetProperty(*binding, *property) : nullptr;
        if (!target)
            continue;
        // The earlier field goes only once a target is found, and before its members are
        // overwritten below.
        closeEditor();
        AnnoStyleRecord style;
        readAnnoStyle(*binding, style);
        // The field starts from the label's number; the accepted value goes
        // to the element's target with the element named, as in the 3-D view.
        m_editorSource = std::make_shared<Property>(nullptr, name, Dom(handler->getAnnoTextDoubleValue(*binding)),
                                                    Property::ReadWrite);
        // The widget is given raw pointers to both properties, so m_editorSource has to outlive
        // it. The range is lowest() to max(), the whole of double, because min() would be the
        // smallest positive value; the limiting is left to the validator.
        m_editor = uiplatform::inputwidget::SingleEditInputWidgetForDouble::Create(
            m_editorSource.get(), target.get(), static_cast<UnitType>(style.unitType), style.disableUnitSuffix, nullptr,
            {},
            {createPositiveValueValidator(),
             createElementValueModificator(target->getName(), handler->getElementIdDom(*binding))},
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
        if (!m_editor)
            return false;
        m_edited = name;
        m_keys = std::make_unique<EditorKeys>([this] { closeEditor(); });
        // The keys arrive at the line edit inside the widget, so the filter goes there. If none is
        // found the field still opens, but without the closing keys.
        if (QWidget* field = m_editor->editor() ? m_editor->editor()->getQWidget() : nullptr)
            if (auto* edit = field->findChild<uiplatform::qt::QElideLineEdit*>())
                edit->installEventFilter(m_keys.get());
        const QRectF box = graph->labelRect(QString::fromStdString(name));
        const QPoint centre = graph->plotArea()->mapToGlobal(box.center().toPoint());
        const BBox<2, int> bounds = m_editor->getBounds();
        // Centres the field on the label: with the label's middle at x = 400 and a field 120 wide,
        // the left edge lands at 340.
        m_editor->setPosition(centre.x() - (bounds.max.x - bounds.min.x) / 2,
                              centre.y() - (bounds.max.y - bounds.min.y) / 2);
        m_editor->setVisible(true);
        m_editor->activateWindow();
        return true;
    }
    return false;
}

void ProfileViewAnnotationUiHandler::closeEditor()
{
    // Makes repeated calls harmless, which removeUi, clearAll and clicks beside the labels count
    // on.
    if (!m_editor)
        return;
    if (m_editor->getVisible())
        m_editor->setVisible(false);
    // Not now if a key of its own is being handled.
    if (m_keys) {
        // The filter may be on the call stack, so release() hands it to Qt for deletion from the
        // event loop. It is disarmed first because a queued timer can still fire before that.
        m_keys->disarm();
        m_keys.release()->deleteLater();
    }
    // The widget goes before the source property it was created with by raw pointer.
    m_editor.reset();
    m_editorSource.reset();
    m_edited.clear();
}

void ProfileViewAnnotationUiHandler::clearAll()
{
    // A copy is needed: removeUi walks the names it is given while erasing from m_labels.
    const std::vector<std::string> names(m_labels.begin(), m_labels.end());
    removeUi(names);
    closeEditor();
    m_hook.unbind();
    stopFollowingAll();
}

void ProfileViewAnnotationUiHandler::hideAll()
{
    for (const std::string& name : m_labels)
        setVisibility(name, false);
}

void ProfileViewAnnotationUiHandler::showAll()
{
    for (const std::string& name : m_labels)
        setVisibility(name, true);
}

} // namespace DesignGeometry
} // namespace kvon
