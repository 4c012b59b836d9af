#pragma once

// Fades the scroll bars of a scroll area in while the mouse is over a hover
// widget and out when it leaves. A child of the scroll area.

#include <QObject>

class QAbstractScrollArea;
class QEvent;
class QParallelAnimationGroup;
class QWidget;

namespace kvon {

class ScrollbarHelper : public QObject {
    Q_OBJECT

public:
    ScrollbarHelper(QAbstractScrollArea* scrollArea, QWidget* hover);
    ~ScrollbarHelper() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QParallelAnimationGroup* m_group = nullptr;
};

} // namespace kvon
