#pragma once

// Qt side of a double image row: the name field, the two pictures loaded
// from their paths, and the relay of which picture was clicked.

#include <UIPlatform/API/Qt/RowImageImageQWidget.h>
#include <UIPlatform/API/impl/Panel/RowImageImplBase.h>

#include <string>

namespace kvon {

class RowImageImageImpl : public RowImageImplBase<RowImageImageQWidget> {
public:
    // An empty style sheet stands for "RowImageImage.qss".
    explicit RowImageImageImpl(const std::wstring& styleSheetFileName);
    ~RowImageImageImpl() override;

    void onChildAdded(const WidgetPtr& child) override;

    // The name field's text as the user left it.
    const std::string& name();
    void setName(const std::string& name);
    bool getNameVisible() const;
    void setNameVisible(bool visible);

    const std::string& leftImagePath() const { return m_leftImagePath; }
    void setLeftImagePath(const std::string& path);
    const std::string& rightImagePath() const { return m_rightImagePath; }
    void setRightImagePath(const std::string& path);

    // True for the left picture, false for the right one.
    signals::signal<void(bool)> imageClicked;

private:
    void setImagePath(std::string& stored, const std::string& path, bool left);

    std::string m_leftImagePath;
    std::string m_rightImagePath;
    std::string m_name;
};

} // namespace kvon
