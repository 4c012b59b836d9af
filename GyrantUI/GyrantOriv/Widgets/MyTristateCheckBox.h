#pragma once

// A tristate check box that a click only ever checks or unchecks: the
// partial state is shown when set, never reached by clicking.

#include <QCheckBox>

namespace Gyrant {

class MyTristateCheckBox : public QCheckBox {
    Q_OBJECT

public:
    MyTristateCheckBox(const QString& text, QWidget* parent);

protected:
    void nextCheckState() override;
};

} // namespace Gyrant
