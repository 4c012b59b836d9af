#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kvon {

// The automatic tooltip of an eliding widget: it shows the full text while
// the text is cut. A tooltip that somebody else set is left alone.
namespace ElideAutoTooltip {

// Switches it on or off; `refresh` applies the current state when it comes on.
void SetUse(QWidget& widget, bool use, bool& inUse, QString& autoTooltip,
            const std::function<void(QString&)>& refresh);

// Sets the tooltip to `fullText` while `elided`, otherwise clears it.
void Refresh(QWidget& widget, QString& autoTooltip, bool elided, const QString& fullText);

} // namespace ElideAutoTooltip
} // namespace kvon
