#pragma once

#include <string>

class QWidget;

namespace kvon {
namespace uiplatform {
namespace styles {

// Told of every style sheet that StyleSheetReader::ApplyStyle sets on a widget.
class IStyleSheetReaderObserver {
public:
    virtual ~IStyleSheetReaderObserver() = default;

    virtual void onStyleApplied(QWidget* widget, const std::wstring& styleSheet,
                                const std::wstring& configStyleSheet,
                                const std::wstring& expandedText) const = 0;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
