#include <UIPlatform/API/Qt/ElideAutoTooltip.h>

#include <QWidget>

namespace kvon {
namespace ElideAutoTooltip {

void SetUse(QWidget& widget, bool use, bool& inUse, QString& autoTooltip,
            const std::function<void(QString&)>& refresh)
{
    if (use == inUse)
        return;
    if (inUse && widget.toolTip() == autoTooltip) {
        autoTooltip.clear();
        widget.setToolTip(QString());
    }
    inUse = use;
    if (use) {
        // Whatever tooltip is there now is taken over.
        autoTooltip = widget.toolTip();
        refresh(autoTooltip);
    }
}

void Refresh(QWidget& widget, QString& autoTooltip, bool elided, const QString& fullText)
{
    if (widget.toolTip() != autoTooltip)
        return;
    autoTooltip = elided ? fullText : QString();
    widget.setToolTip(autoTooltip);
}

} // namespace ElideAutoTooltip
} // namespace kvon
