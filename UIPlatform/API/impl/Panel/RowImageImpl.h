#pragma once

// Qt side of an image row: the picture shown on its button and the relay
// of the button's clicks.

#include <UIPlatform/API/Qt/RowImageQWidget.h>
#include <UIPlatform/API/impl/Panel/RowImageImplBase.h>

#include <QIcon>

#include <string>

namespace kvon {

class RowImageImpl : public RowImageImplBase<RowImageQWidget> {
public:
    // An empty style sheet stands for "RowImage.qss".
    explicit RowImageImpl(const std::wstring& styleSheetFileName);
    ~RowImageImpl() override;

    void setImage(const QIcon& image);
    // A path that does not load shows no picture.
    void setImagePath(const std::string& path);
    const QIcon& image() const { return m_image; }

    signals::signal<void()> imageClicked;

private:
    QIcon m_image;
};

} // namespace kvon
