#pragma once

// An input window of one field with an x and a y editor bound to a 2-D
// point. Typing is judged at once by the chains that guard the target; the
// typed point reaches "value" (and the target) only on Return.

#include <UIPlatform/API/impl/InputWidget/InputWidget.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Properties/Property.h>

#include <memory>

namespace kvon::uiplatform::controls {
class LabeledEditableText;
}

namespace kvon::uiplatform::inputwidget {

class InstantEditingValidator;

class Point2DInputWidget : public InputWidget {
public:
    using Handlers = kvon::Platform::Properties::Property::Handlers;

    Point2DInputWidget(widget::UIContext* context, const Vec<2, double>& point, const std::string& name,
                       const std::wstring& styleSheet = std::wstring());
    ~Point2DInputWidget() override;

    std::shared_ptr<Property> value() const override;
    virtual bool onReturnPressed();
    virtual void setupUi(const Vec<2, double>& point, const std::string& name);

    Vec<2, double> getValue() const;
    bool setValue(const Vec<2, double>& point);
    std::shared_ptr<controls::LabeledEditableText> xEditor() const { return m_xEditor; }
    std::shared_ptr<controls::LabeledEditableText> yEditor() const { return m_yEditor; }
    std::shared_ptr<InputWidgetField> field() const { return m_field; }
    std::shared_ptr<InstantEditingValidator> validator() const { return m_validator; }

    void bindValueSource(Property* source, int displayPrecision, int editPrecision, const Handlers& handlers);
    void bindValueTarget(Property* target, const Handlers& handlers);
    void onInstantValidatorStateChanged(int state);

    static Vec<2, double> ReadPoint(const kvon::Dom& value);
    static kvon::Dom WritePoint(const Vec<2, double>& point);

protected:
    Vec<2, double> getInternalValue() const;
    std::shared_ptr<Property> internalValue() const;

private:
    // Each keystroke: the typed coordinate judged against the target chains.
    void onXEdited(const std::string& text);
    void onYEdited(const std::string& text);
    void judgeTyped(const std::string& text, bool isX);
    // A coordinate of a point array of exactly two elements; 0 otherwise.
    static kvon::Dom vec2dToX(const kvon::Dom& point);
    static kvon::Dom vec2dToY(const kvon::Dom& point);
    kvon::Dom xToVec2d(const kvon::Dom& x) const;
    kvon::Dom yToVec2d(const kvon::Dom& y) const;

    std::shared_ptr<InputWidgetField> m_field;
    std::shared_ptr<controls::LabeledEditableText> m_xEditor;
    std::shared_ptr<controls::LabeledEditableText> m_yEditor;
    std::shared_ptr<InstantEditingValidator> m_validator;
    signals::connections m_connections;
};

} // namespace kvon::uiplatform::inputwidget
