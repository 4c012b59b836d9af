#pragma once

#include <UIPlatform/API/styles/IStyleSheetReaderObserver.h>

#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace styles {

// Diagnostic observer: writes the expanded text of every sheet applied to a
// widget into one file per widget ("QSS_<object name>_<token>.qss" in a
// private temporary folder of the process), so a developer can read what Qt
// was given. Copies share the files; destroying any copy removes them all.
class StyleSheetDumper : public IStyleSheetReaderObserver {
public:
    StyleSheetDumper();
    StyleSheetDumper(const StyleSheetDumper& other);
    StyleSheetDumper& operator=(const StyleSheetDumper& other);
    ~StyleSheetDumper() override;

    void onStyleApplied(QWidget* widget, const std::wstring& styleSheet,
                        const std::wstring& configStyleSheet,
                        const std::wstring& expandedText) const override;

    // With `dumpFile` the widget's dump file, else the name of the first
    // sheet applied to it; empty for null or an unknown widget.
    std::wstring getQssPath(const QWidget* widget, bool dumpFile) const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
