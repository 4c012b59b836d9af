#pragma once

// Makes labels of a canvas editable in place: a click on a registered label
// (taken in the view before its tool sees it) or Tab onto it opens a
// one-field numeric input window over it, blanks the label while the value
// is typed, and writes the accepted value to the element's target property
// through the registrant's binding handlers (validators, modificators).
// Escape, exitEditing, another label or the label's removal closes the
// window. Main thread only.

#include <Framework/FeaturePropertySystem/Annotation/AnnoTabbingInformation.h>
#include <Framework/FeaturePropertySystem/UiComponentTabManager.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class ICanvas;

namespace Platform::Properties {
class IPropertyBindingHandler;
class Property;
} // namespace Platform::Properties

namespace uiplatform::inputwidget {
class SingleEditInputWidgetForDouble;
}

namespace DesignGeometry {

class AnnoEditingController : public QObject {
public:
    using Property = Platform::Properties::Property;
    using Handlers = std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>;
    using TextFormatter = std::function<std::wstring(const Dom&)>;
    // The number a label's field edits, read from the label's value.
    using FieldValueReader = std::function<Dom(const Dom&)>;

    AnnoEditingController(ICanvas* canvas, QWidget* view);
    ~AnnoEditingController() override;

    void add(AnnoID id, UnitType unitType, bool disableUnitSuffix, const std::shared_ptr<Property>& value,
             const std::shared_ptr<Property>& target, const Handlers& targetHandlers);
    void remove(AnnoID id);
    void setAnnoTextFormatter(AnnoID id, TextFormatter formatter);
    // Without one the field edits the value itself.
    void setFieldValueReader(AnnoID id, FieldValueReader reader);
    bool setEditing(AnnoID id);
    void exitEditing();
    bool isEditing(AnnoID id) const;
    // After a view change: keeps the input window over its label.
    void update();

    std::shared_ptr<uiplatform::inputwidget::SingleEditInputWidgetForDouble> inputWidget() const { return m_input; }
    UiComponentTabManager<AnnoTabbingInformation>& tabManager() { return *m_tabs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Registration {
        AnnoID id = AnnoAPI::InvalidID;
        UnitType unitType = UT_None;
        bool disableUnitSuffix = false;
        std::shared_ptr<Property> value;
        std::shared_ptr<Property> target;
        Handlers targetHandlers;
        TextFormatter formatter;
        FieldValueReader fieldValue;
    };

    void onAnnoClicked(AnnoID id, const AnnoConfig& config);
    Registration* find(AnnoID id);
    // The editable label painted under a view pixel, else InvalidID.
    AnnoID editableLabelAt(const QPoint& pixel) const;
    bool editing() const;
    void closeInput();
    bool updateInputWidgetPosition(bool show);
    void updateTabbingEnabled();
    AnnoAPI* anno() const;

    ICanvas* m_canvas;
    QPointer<QWidget> m_view;
    std::vector<std::unique_ptr<Registration>> m_registrations;
    AnnoID m_editing = AnnoAPI::InvalidID;
    // A left press on a label was taken: its release is not the tool's either.
    bool m_pressTaken = false;
    std::shared_ptr<uiplatform::inputwidget::SingleEditInputWidgetForDouble> m_input;
    // What the open field edits: a copy of the label's number, so that the
    // core can publish the label again while the field is open.
    std::shared_ptr<Property> m_fieldSource;
    std::unique_ptr<UiComponentTabManager<AnnoTabbingInformation>> m_tabs;
    signals::connection m_activated;
    signals::connection m_deactivated;
    signals::connection m_inputActivation;
    // Cleared on destruction: label callbacks may outlive the controller.
    std::shared_ptr<AnnoEditingController*> m_self;
};

} // namespace DesignGeometry
} // namespace kvon
