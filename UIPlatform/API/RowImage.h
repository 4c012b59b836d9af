#pragma once

// A panel row showing one picture as a flat button; it reports each click
// on the picture.

#include <UIPlatform/API/Row.h>

#include <signals.h>

#include <string>

class QIcon;

namespace kvon {
class RowImageImpl;
}

namespace kvon::uiplatform::panel {

class RowImage : public Row {
public:
    static constexpr const char* TypeName = "RowImage";

    // An empty style sheet stands for "RowImage.qss".
    explicit RowImage(const std::wstring& styleSheet = std::wstring(), const std::string& name = std::string());
    ~RowImage() override;

    std::string getType() const override;

    void setImage(const QIcon& image);
    // A UTF-8 file or resource path; one that does not load shows nothing.
    void setImagePath(const std::string& path);

    signals::signal<void()> imageClicked;

protected:
    kvon::RowImageImpl* getImpl() const;

private:
    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::panel
