#include "AnnoEditingController.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <limits>

namespace kvon {
namespace DesignGeometry {

namespace {

using aecGuard = std::weak_ptr<AnnoEditingController*>;

// Hands a label's click to its controller while the controller lives.
class AnnoEditingCallbacks : public AnnotationCallbacks {
public:
    using Click = std::function<void(AnnoID, const AnnoConfig&)>;
    AnnoEditingCallbacks(Click click, AnnoAPI* anno) : m_click(std::move(click)), m_anno(anno) {}

    void onClick(AnnoID id, const AnnoConfig& config) override
    {
        if (!m_click)
            return;
        m_clicked = true;
        m_click(id, config);
    }
    void onHoverEnter(AnnoID id) override
    {
        m_clicked = false;
        if (m_hovered || !m_anno)
            return;
        AnnoConfig config;
        if (m_anno->getConfig(id, config))
            m_savedStyle = config.style;
        m_anno->updateStyle(id, 3);
        m_hovered = true;
    }
    void onHoverLeave(AnnoID id) override
    {
        if (!m_clicked && m_hovered && m_anno)
            m_anno->updateStyle(id, m_savedStyle);
        m_hovered = false;
    }

private:
    Click m_click;
    AnnoAPI* m_anno;
    int m_savedStyle = 1;
    bool m_hovered = false;
    bool m_clicked = false;
};

} // namespace

AnnoEditingController::AnnoEditingController(ICanvas* canvas, QWidget* view)
    : QObject(nullptr),
      m_canvas(canvas),
      m_view(view),
      m_tabs(std::make_unique<UiComponentTabManager<AnnoTabbingInformation>>(false)),
      m_self(std::make_shared<AnnoEditingController*>(this))
{
    m_tabs->setEnabled(false);
    m_deactivated = m_tabs->deactivated.connect([this](const AnnoTabbingInformation& entry) {
        if (editing() && m_editing == entry.id) {
            closeInput();
            m_tabs->clearCurrent();
        }
    });
    m_activated = m_tabs->activated.connect([this](const AnnoTabbingInformation& entry) {
        if (!isEditing(entry.id) && entry.id != AnnoAPI::InvalidID && find(entry.id) && anno())
            anno()->click(entry.id);
    });
    if (m_view) {
        m_view->installEventFilter(this);
        m_view->installEventFilter(m_tabs.get());
        m_tabs->setEnabled(m_view->hasFocus());
    }
}

AnnoEditingController::~AnnoEditingController()
{
    *m_self = nullptr;
    if (m_view) {
        m_view->removeEventFilter(m_tabs.get());
        m_view->removeEventFilter(this);
    }
    m_activated.disconnect();
    m_deactivated.disconnect();
    m_inputActivation.disconnect();
    m_tabs.reset();
    if (m_input)
        m_input->visible()->unbind(this);
    m_input.reset();
    m_fieldSource.reset();
    for (const auto& registration : m_registrations)
        if (registration->value)
            registration->value->unbind(registration.get());
}

AnnoAPI* AnnoEditingController::anno() const
{
    return m_canvas ? m_canvas->getAnnoAPI() : nullptr;
}

AnnoEditingController::Registration* AnnoEditingController::find(AnnoID id)
{
    for (const auto& registration : m_registrations)
        if (registration->id == id)
            return registration.get();
    return nullptr;
}

void AnnoEditingController::add(AnnoID id, UnitType unitType, bool disableUnitSuffix,
                                const std::shared_ptr<Property>& value, const std::shared_ptr<Property>& target,
                                const Handlers& targetHandlers)
{
    AnnoAPI* api = anno();
    if (!api || id == AnnoAPI::InvalidID || !value || !target)
        return;
    auto registration = std::make_unique<Registration>();
    registration->id = id;
    registration->unitType = unitType;
    registration->disableUnitSuffix = disableUnitSuffix;
    registration->value = value;
    registration->target = target;
    registration->targetHandlers = targetHandlers;
    m_registrations.push_back(std::move(registration));
    const aecGuard guard = m_self;
    api->addCallbacks(id, std::make_shared<AnnoEditingCallbacks>(
                              [guard](AnnoID clicked, const AnnoConfig& config) {
                                  if (const auto self = guard.lock(); self && *self)
                                      (*self)->onAnnoClicked(clicked, config);
                              },
                              api));
    m_tabs->add(AnnoTabbingInformation{id, api});
}

void AnnoEditingController::remove(AnnoID id)
{
    if (editing() && m_editing == id) {
        closeInput();
        m_tabs->clearCurrent();
    }
    for (auto it = m_registrations.begin(); it != m_registrations.end();) {
        if ((*it)->id != id) {
            ++it;
            continue;
        }
        if ((*it)->value)
            (*it)->value->unbind(it->get());
        it = m_registrations.erase(it);
    }
    m_tabs->removeIf([id](const AnnoTabbingInformation& entry) { return entry.id == id; });
}

void AnnoEditingController::setAnnoTextFormatter(AnnoID id, TextFormatter formatter)
{
    if (!formatter)
        return;
    Registration* registration = find(id);
    if (!registration || registration->id == AnnoAPI::InvalidID || !registration->value || !registration->target)
        return;
    registration->formatter = formatter;
    registration->value->unbind(registration);
    registration->value->bindChanged(registration, [this, id, formatter](const Property*, const Dom& value) {
        if (isEditing(id))
            return;
        if (AnnoAPI* api = anno())
            api->updateContent(id, formatter(value));
    });
}

void AnnoEditingController::setFieldValueReader(AnnoID id, FieldValueReader reader)
{
    if (Registration* registration = find(id))
        registration->fieldValue = std::move(reader);
}

bool AnnoEditingController::editing() const
{
    return m_editing != AnnoAPI::InvalidID && m_input;
}

bool AnnoEditingController::isEditing(AnnoID id) const
{
    return editing() && m_editing == id;
}

void AnnoEditingController::onAnnoClicked(AnnoID id, const AnnoConfig&)
{
    Registration* registration = find(id);
    if (!registration || !registration->value || !registration->target)
        return;
    exitEditing();
    m_editing = id;
    const FieldValueReader read = registration->fieldValue ? registration->fieldValue
                                                           : FieldValueReader([](const Dom& value) { return value; });
    // The field starts from the label's number and then holds what is typed:
    // the core's next publication neither waits for it nor becomes a typed
    // value.
    m_fieldSource = std::make_shared<Property>(nullptr, registration->value->getName(),
                                               read(registration->value->getValue()), Property::ReadWrite);
    // Negative values reach the validators, which say why they are refused.
    m_input = uiplatform::inputwidget::SingleEditInputWidgetForDouble::Create(
        m_fieldSource.get(), registration->target.get(), registration->unitType,
        registration->disableUnitSuffix, nullptr, {}, registration->targetHandlers,
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    AnnoAPI* api0 = anno();
    const std::wstring before = api0 ? api0->content(id) : std::wstring();
    m_input->visible()->bindChanged(this, [this, id, registration, before](const Property*, const Dom& shown) {
        AnnoAPI* api = anno();
        if (api && id != AnnoAPI::InvalidID) {
            const bool open = shown.asBool(false);
            std::wstring text;
            if (!open)
                text = registration->formatter ? registration->formatter(registration->value->getValue())
                                               : before;
            if (api->updateContent(id, open ? std::wstring() : text))
                api->updateStyle(id, open ? 2 : 1);
        }
        updateTabbingEnabled();
    });
    m_inputActivation.disconnect();
    m_inputActivation = m_input->activeWindowChanged.connect([this](bool) { updateTabbingEnabled(); });
    updateInputWidgetPosition(true);
    m_tabs->selectIf([id](const AnnoTabbingInformation& entry) { return entry.id == id; });
}

AnnoID AnnoEditingController::editableLabelAt(const QPoint& pixel) const
{
    const AnnoAPI* api = anno();
    if (!api)
        return AnnoAPI::InvalidID;
    const Vec<2, float> at(float(pixel.x()), float(pixel.y()));
    for (const auto& registration : m_registrations)
        if (registration->value && registration->target && api->isShown(registration->id)
            && api->getAnnoScreenBBox(registration->id).contains(at))
            return registration->id;
    return AnnoAPI::InvalidID;
}

void AnnoEditingController::closeInput()
{
    if (m_input && m_input->getVisible())
        m_input->setVisible(false);
    m_editing = AnnoAPI::InvalidID;
    m_inputActivation.disconnect();
    if (m_input)
        m_input->visible()->unbind(this);
    m_input.reset();
    m_fieldSource.reset();
}

void AnnoEditingController::exitEditing()
{
    closeInput();
    m_tabs->clearCurrent();
}

bool AnnoEditingController::setEditing(AnnoID id)
{
    AnnoAPI* api = anno();
    if (id == AnnoAPI::InvalidID || !find(id) || !api)
        return false;
    if (!isEditing(id))
        api->click(id);
    return true;
}

void AnnoEditingController::update()
{
    if (!updateInputWidgetPosition(true) && m_input && m_input->getVisible())
        m_input->setVisible(false);
}

bool AnnoEditingController::updateInputWidgetPosition(bool show)
{
    AnnoAPI* api = anno();
    if (!api || m_editing == AnnoAPI::InvalidID || !m_input || !m_view)
        return false;
    const BBox<2, float> box = api->getAnnoScreenBBox(m_editing);
    if (box.max.x < box.min.x || box.max.y < box.min.y)
        return false;
    const QPoint centre = m_view->mapToGlobal(QPoint(static_cast<int>((box.min.x + box.max.x) * 0.5f),
                                                     static_cast<int>((box.min.y + box.max.y) * 0.5f)));
    const BBox<2, int> bounds = m_input->getBounds();
    const int width = bounds.max.x - bounds.min.x;
    const int height = bounds.max.y - bounds.min.y;
    m_input->setPosition(centre.x() - width / 2, centre.y() - height / 2);
    if (show && !m_input->getVisible()) {
        m_input->setVisible(true);
        m_input->activateWindow();
    }
    return true;
}

void AnnoEditingController::updateTabbingEnabled()
{
    const bool enabled = (m_view && m_view->hasFocus())
                         || (editing() && m_input->getVisible() && m_input->isActiveWindow());
    if (m_tabs && m_tabs->isEnabled() != enabled)
        m_tabs->setEnabled(enabled);
}

bool AnnoEditingController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = dynamic_cast<QKeyEvent*>(event);
        if (key && key->key() == Qt::Key_Escape && editing() && m_input->isActiveWindow()) {
            exitEditing();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        updateTabbingEnabled();
    } else if (watched == m_view.data()
               && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // The label takes the press before the view's tool, which would
        // otherwise place a point under it (or finish on a double click).
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const AnnoID id = mouse->button() == Qt::LeftButton ? editableLabelAt(mouse->pos()) : AnnoAPI::InvalidID;
        if (id != AnnoAPI::InvalidID) {
            m_pressTaken = true;
            if (!isEditing(id))
                anno()->click(id);
            return true;
        }
    } else if (watched == m_view.data() && event->type() == QEvent::MouseButtonRelease && m_pressTaken) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressTaken = false;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace DesignGeometry
} // namespace kvon
