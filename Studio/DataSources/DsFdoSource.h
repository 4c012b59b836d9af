#pragma once

// "Source": which source features are imported (a filter), whether they
// are draped on the terrain or set at an elevation expression, whether they
// are clipped to the model extent and whether closed polylines become
// polygons.

#include "DsFdoWidget.h"

#include <string>

class QCheckBox;

namespace kvon {

class ExpressionLineEdit;
class ExtendedComboBox;
class MappingEditorFactory;
class MultiBoolValue;
class MultiEnumValue;
class MultiExpressionValue;

class DsFdoSource : public DsFdoWidget {
    Q_OBJECT

public:
    DsFdoSource(MappingManager* manager, MappingEditorFactory* factory, QWidget* parent);
    ~DsFdoSource() override;

    QString caption() const override { return tr("Source"); }
    int order() const override { return 5; }

public Q_SLOTS:
    virtual void onDrapeModeChanged();
    virtual void onConvertPolyModeChanged();

protected:
    bool acceptsConfig(api::FdoDataImportConfig*) override { return true; }
    void loadConfigs() override;

private:
    // The expression fields keep pointers to these names.
    std::wstring m_filterAttribute;
    std::wstring m_zAttribute;
    ExpressionLineEdit* m_filter = nullptr;
    ExpressionLineEdit* m_zExpression = nullptr;
    ExtendedComboBox* m_drape = nullptr;
    QCheckBox* m_clip = nullptr;
    QCheckBox* m_lineToPolygon = nullptr;
    MultiBoolValue* m_clipValue = nullptr;
    MultiExpressionValue* m_filterValue = nullptr;
    MultiExpressionValue* m_zValue = nullptr;
    MultiEnumValue* m_drapeValue = nullptr;
    MultiBoolValue* m_polygonValue = nullptr;
};

} // namespace kvon
