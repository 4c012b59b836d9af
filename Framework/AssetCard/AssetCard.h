#pragma once

// The property card of one selected asset: a panel whose widgets are bound
// to the asset's view model by property binders the card owns. The card is
// editable only while an edit tool is current (and the card's own check,
// if any, holds); numeric widgets accept numbers with at most four decimals
// and their unit text; the collapsed state of each named section is kept
// in the user settings ("<section>_collapsed").
//
// A widget the card binds carries a "tag" property: [unit type, read-only]
// or [unit type, read-only, unit text].
//
// A concrete card builds its sections in initPanel (called at the end of
// its own constructor) and re-reads the asset in refresh. Main thread only.

#include <UIPlatform/API/Panel.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace kvon {

class AssetCardFeature;
class Database;
class EditTool;
class IFeatureOpCheck;
class KvonDocument;
class PropertyBinder;
class Tool;

namespace uiplatform::widget {
class UISettings;
class Widget;
} // namespace uiplatform::widget

class AssetCard : public uiplatform::panel::Panel {
    Q_DECLARE_TR_FUNCTIONS(kvon::AssetCard)

public:
    using Property = Platform::Properties::Property;

    AssetCard(std::shared_ptr<AssetCardFeature> feature, const ClassFeatureID& id, const std::string& title,
              const std::wstring& styleSheet);
    ~AssetCard() override;

    const ClassFeatureID& classFeatureID() const { return m_id; }
    std::shared_ptr<AssetCardFeature> feature() const { return m_feature; }
    bool isActive() const { return m_active; }
    bool requireEditTool() const { return m_requireEditTool; }
    void setRequireEditTool(bool require) { m_requireEditTool = require; }
    bool cardNeedsReposition() const { return m_needsReposition; }
    void setCardNeedsReposition(bool reposition) { m_needsReposition = reposition; }

    KvonDocument* doc() const;
    Database* db() const;
    EditTool* editTool() const;
    bool isReadOnly() const;

    void loadSettings(QSettings& settings) override;
    void storeSettings(QSettings& settings) override;

    // Showing applies the stored settings once after initPanel; hiding
    // stores them.
    virtual void showPanel(bool show);
    virtual void refresh();
    virtual bool useForcedReadOnlyMode() const;
    // The check that must hold for the card to be editable; none by default.
    virtual IFeatureOpCheck* editableCheck() const;

    // The input pattern of a numeric widget: empty for unit type 0. The
    // unit text is matched literally.
    static std::string getNumericRegExStringForInputRestriction(UnitType unitType, const std::string& unitText);

    // What the card follows (the manager forwards them).
    virtual void featuresChanged(int classId);
    virtual void featureChanged(int classId, int64_t featureId);
    virtual void activeToolChanged(Tool* tool);
    virtual void unitChanged(UnitType unitType);
    virtual void unitCultureChanged(UnitCulture culture);
    virtual void undoCompleted();
    virtual void redoCompleted();
    virtual void selectedPartChanged(const std::string& part);
    virtual void setActive(bool active);

protected:
    virtual uiplatform::widget::UISettings createUISettings(QSettings& settings) const;
    // Sets the reposition flag; an override calls it first.
    virtual bool initPanel();
    virtual void processReadOnly();
    virtual void processUiFormatting();

    // Null without an application or its settings.
    static QSettings* UserSettings();
    void tryStoreSettings();

    PropertyBinder* addPropertyBinder(std::unique_ptr<PropertyBinder> binder);
    void clearPropertyBinders();
    void setWidgetUnit(uiplatform::widget::Widget* widget, UnitType unitType, bool readOnly);
    void setWidgetUnit(uiplatform::widget::Widget* widget, const std::string& unitText, bool readOnly);
    void bindWithFormatting(uiplatform::widget::Widget* widget, Property* viewModel, UnitType unitType,
                            bool readOnly);
    void bindWithFormatting(uiplatform::widget::Widget* widget, Property* viewModel, const std::string& unitText,
                            bool readOnly);
    void addPropertyBindersForSpinBox(uiplatform::widget::Widget* widget, UnitType unitType, bool readOnly,
                                      Property* value, Property* minimum, Property* maximum);

private:
    // The widgets of the card's rows: sections, their rows, the rows' children.
    std::vector<std::shared_ptr<uiplatform::widget::Widget>> rowWidgets() const;
    void setTag(uiplatform::widget::Widget* widget, const Dom& tag);

    ClassFeatureID m_id;
    bool m_active = false;
    bool m_requireEditTool = false;
    bool m_needsReposition = false;
    std::shared_ptr<AssetCardFeature> m_feature;
    std::vector<std::unique_ptr<PropertyBinder>> m_binders;
};

} // namespace kvon
