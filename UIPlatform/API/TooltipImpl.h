#pragma once

// The hover tooltip window: a label in a frame, placed below its anchor (or
// above it when there is no room below) and wrapped when it is too large
// for the screen.

#include <UIPlatform/API/TipBaseImpl.h>

class QFrame;
class QLabel;

namespace kvon {

class TooltipImpl : public TipBaseImpl {
    Q_OBJECT

public:
    explicit TooltipImpl(bool clickThrough);
    ~TooltipImpl() override;

    // Shows `text` against `anchor` (global coordinates).
    void showTooltip(const QRect& anchor, const QString& text);

    QLabel* getContents() const { return m_contents; }

private:
};

} // namespace kvon
