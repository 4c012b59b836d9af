#pragma once

// The project details of a girder-line analysis as its card shows them;
// each setter only keeps the text it is given.

#include <QObject>

#include <string>

namespace kvon {

class IBridgeAnalysisGirderLineCardProjectView {
public:
    virtual ~IBridgeAnalysisGirderLineCardProjectView();
    virtual void setProjectName(const std::wstring& text) = 0;
    virtual void setCompanyName(const std::wstring& text) = 0;
    virtual void setCompanyAddress(const std::wstring& text) = 0;
    virtual void setCompanyLogo(const std::wstring& path) = 0;
    virtual void setUserName(const std::wstring& text) = 0;
    virtual void setUserInitials(const std::wstring& text) = 0;
};

} // namespace kvon

// A card found as a QObject answers its view by this name.
Q_DECLARE_INTERFACE(kvon::IBridgeAnalysisGirderLineCardProjectView, "IBridgeAnalysisGirderLineCardProjectView")
