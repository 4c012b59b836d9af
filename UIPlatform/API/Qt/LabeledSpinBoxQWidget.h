#pragma once

// A title beside an integer spin box; "editable" on the title follows
// setEditable so that style sheets can grey it.

#include <UIPlatform/API/Qt/LabeledSpinBoxQWidgetBase.h>
#include <UIPlatform/API/Qt/SpinBoxQWidget.h>

namespace kvon::uiplatform::qt {

class LabeledSpinBoxQWidget : public LabeledSpinBoxQWidgetBase<SpinBoxQWidget, int> {
    Q_OBJECT

public:
    LabeledSpinBoxQWidget();
    ~LabeledSpinBoxQWidget() override;

    void setEditable(bool editable);
};

} // namespace kvon::uiplatform::qt
