#pragma once

// The hub bar at the foot of the stack column: a row of secondary items
// (hidden until a primary item with secondary items is checked) above the
// row of primary items. Items pack to the left of both rows.

#include <QWidget>

class QFrame;
class QHBoxLayout;

namespace kvon {

class AnalysisHubQWidget : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisHubQWidget(QWidget* parent = nullptr);
    ~AnalysisHubQWidget() override;

    QHBoxLayout* primaryHubLayout() const { return m_primaryHubHLayout; }
    QHBoxLayout* secondaryHubLayout() const { return m_secondaryHubHLayout; }
    QFrame* secondaryHubFrame() const { return m_secondaryHubFrame; }

    void setSecondaryHubVisible(bool visible);

private:
    QFrame* m_secondaryHubFrame = nullptr;
    QFrame* m_primaryHubFrame = nullptr;
    QHBoxLayout* m_secondaryHubHLayout = nullptr;
    QHBoxLayout* m_primaryHubHLayout = nullptr;
};

} // namespace kvon
