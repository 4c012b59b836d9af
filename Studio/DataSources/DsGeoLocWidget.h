#pragma once

// "Geo Location": the source's coordinate system and, for a source in an
// arbitrary system, where it lies in a real one (position and anchor), with
// an offset, a scale and a rotation, as far as every source supports them.
// "Interactive Placing..." ends the dialog so the user places the sources
// in the 3-D view.

#include "DsCfgWidget.h"

#include <Oriv_Platform/Math/Vec.h>

#include <string>

class QGroupBox;
class QPushButton;

namespace kvon {

class CSLineEdit;
class ExtendedComboBox;
class ExtendedLineEdit;
class MultiEnumValue;
class MultiVec3dValue;
class MultiWktValue;

class DsGeoLocWidget : public DsCfgWidget {
    Q_OBJECT

public:
    explicit DsGeoLocWidget(QWidget* parent);
    ~DsGeoLocWidget() override;

    QString caption() const override { return tr("Geo Location"); }
    int order() const override { return 5; }

public Q_SLOTS:
    bool update() override;
    virtual void onMandatoryChanged();

Q_SIGNALS:
    void interactivePlacing();

private:
    // The records keep offset, rotation, scale, anchor and source system
    // in their own forms: the editors work on these and every edit is
    // copied back into the records at once.
    struct Fields {
        Vec3d offset, rotation, scale;
        int anchor = 0;
        std::wstring srcWkt;
    };
    void writeBack();
    void onEdited();

    std::vector<Fields> m_fields;
    MultiVec3dValue* m_position = nullptr;
    MultiVec3dValue* m_offset = nullptr;
    MultiVec3dValue* m_rotation = nullptr;
    MultiVec3dValue* m_scale = nullptr;
    MultiWktValue* m_srcCS = nullptr;
    MultiWktValue* m_posCS = nullptr;
    MultiEnumValue* m_anchor = nullptr;
    CSLineEdit* m_srcEdit = nullptr;
    CSLineEdit* m_posEdit = nullptr;
    ExtendedComboBox* m_anchorBox = nullptr;
    ExtendedLineEdit* m_edits[4][3] = {};
    QGroupBox* m_boxes[4] = {};
    QPushButton* m_placing = nullptr;
};

} // namespace kvon
