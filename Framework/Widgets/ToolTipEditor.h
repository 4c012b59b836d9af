#pragma once

// The modal "Edit Tooltip" dialog: the tooltip definition of a feature
// class (HTML with attribute placeholders) and, when asked for, a proximity
// distance. "Preview" shows the definition as it would appear for the
// feature set with setClassFeatureID, in a real tooltip window over the
// dialog. Callers fill it, run exec (1 accepted) and read it back.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <UIPlatform/Qt/StylizedDialog.h>

#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace kvon {

class HtmlEditorWidget;
class LengthUnitSpinBox;

class ToolTipEditor : public StylizedDialog {
    Q_OBJECT

public:
    // `names` and `displayNames`: the attributes offered for insertion. A
    // unit of 48 or more (no unit) leaves the proximity box in metres.
    ToolTipEditor(const QStringList& names, const QStringList& displayNames, QWidget* parent, bool showProximity,
                  Unit lengthUnit);
    ~ToolTipEditor() override;

    QString getText() const;
    void setText(const QString& text);
    // In metres.
    double getProximity() const;
    void setProximity(double proximity);
    void setLengthUnit(Unit unit);
    ClassFeatureID getClassFeatureID() const { return m_feature; }
    void setClassFeatureID(const ClassFeatureID& id) { m_feature = id; }

protected Q_SLOTS:
    void onTextChanged();
    void showPreview();

private:
    HtmlEditorWidget* m_editor;
    QLabel* m_proximityLabel;
    LengthUnitSpinBox* m_proximity;
    QPushButton* m_preview;
    QDialogButtonBox* m_buttons;
    ClassFeatureID m_feature;
};

} // namespace kvon
