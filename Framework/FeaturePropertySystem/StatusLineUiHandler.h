#pragma once

// The property UI handler of the status line while drawing or editing: it
// reports the cursor's ground point to the core through "_mouseLocation"
// and shows what the core publishes in "_statusLineText" before the
// cursor's coordinates.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

#include <QString>

namespace kvon {
namespace DesignGeometry {

class StatusLineUiHandler : public FeaturePropertyUiHandlerBase {
public:
    StatusLineUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~StatusLineUiHandler() override;

    void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property) override;
    void onPropertyChanged(const Property* property, const Dom& value) override;
    bool onShowStatusLine(const MouseEvent& event) override;
    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;

    // The labelled values of a "_statusLineText" array, one blank between
    // items; a real value in the display unit of its "AttrUnitType".
    static QString composePrefix(const Dom& items);

private:
    void showStatusLine(const QString& prefix);
    // The view's read-out of the cursor in the coordinates of the model.
    static Vec3d modelCoordinates(KvonView& shown, const Vec3d& cursor);
    // Drops the core's properties and the change binding.
    void release();

    std::string m_elementName;

    std::shared_ptr<Property> m_mouseLocation;
    std::shared_ptr<Property> m_statusLineText;
    bool m_unitKnown = false;
    Unit m_shownUnit = UOM_Meter;
    QString m_unitText;
};

} // namespace DesignGeometry
} // namespace kvon
