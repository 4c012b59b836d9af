#pragma once

// A panel row with an editable name above two pictures side by side; it
// reports which of the two was clicked.

#include <UIPlatform/API/Row.h>

#include <signals.h>

#include <string>

namespace kvon {
class RowImageImageImpl;
}

namespace kvon::uiplatform::panel {

class RowImageImage : public Row {
public:
    static constexpr const char* TypeName = "RowImageImage";

    // An empty style sheet stands for "RowImageImage.qss".
    explicit RowImageImage(const std::wstring& styleSheet = std::wstring(),
                           const std::string& name = std::string());
    ~RowImageImage() override;

    std::string getType() const override;

    // The name field's text, including what the user typed into it.
    const std::string& name() const;
    void setName(const std::string& name);
    bool getNameVisible() const;
    void setNameVisible(bool visible);

    // Each picture is loaded at 110 x 110 when its path changes.
    const std::string& leftImagePath() const;
    void setLeftImagePath(const std::string& path);
    const std::string& rightImagePath() const;
    void setRightImagePath(const std::string& path);

    // True for the left picture, false for the right one.
    signals::signal<void(bool)> imageClicked;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::RowImageImageImpl* getImpl() const;

private:
    signals::connections m_implSubscriptions;
};

} // namespace kvon::uiplatform::panel
