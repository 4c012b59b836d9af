#pragma once

// A read-only row of five eliding labels: a name ("m_name") at the left and
// four column texts ("m_OptionOne" to "m_OptionFour") at the right.

#include <QWidget>

namespace kvon::uiplatform::qt {
class QElideLabel;
}

namespace kvon {

class LabeledFourHeadersQWidget : public QWidget {
    Q_OBJECT

public:
    LabeledFourHeadersQWidget();
    ~LabeledFourHeadersQWidget() override;

    uiplatform::qt::QElideLabel* nameLabel() const { return m_name; }
    // Column 0 to 3.
    uiplatform::qt::QElideLabel* column(int index) const { return m_columns[index]; }

private:
    uiplatform::qt::QElideLabel* m_name = nullptr;
    uiplatform::qt::QElideLabel* m_columns[4] = {};
};

} // namespace kvon
