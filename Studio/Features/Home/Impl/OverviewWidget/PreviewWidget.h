#pragma once

// The "Preview" section of the home overview page: a switch per registered
// preview, the read-me notice and the user feedback link. Filled once, when
// the application has finished its start-up. Main thread only.

#include <UIPlatform/API/ListSection.h>

#include <signals.h>

#include <QMetaObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class PreviewFeature;

namespace uiplatform::controls {
class LabeledToggleButton;
}

// The absolute form of a path; a closing separator is kept.
QString qtAbsoluteFilePath(const QString& path);

class PreviewWidget : public uiplatform::listsection::ListSection {
public:
    using TogglePtr = std::shared_ptr<uiplatform::controls::LabeledToggleButton>;

    PreviewWidget(uiplatform::widget::UIObject* parent, const std::string& title, const std::string& name);
    ~PreviewWidget() override;

    std::string getType() const override;

    // The user setting that may hold another address for the read-me row.
    static const char* ReadMePageUrlKey;
    static const char* DefaultReadMePageUrl;

    void onApplicationInitialized();
    // True when at least one preview is registered.
    bool addPreviewRows();
    void addBottomLines();
    void changePreviewState(const std::string& id, const TogglePtr& toggle, bool fromSwitch);
    void onPreviewRowClicked(const std::shared_ptr<PreviewFeature>& preview, const TogglePtr& toggle);
    void openReadMePage();
    void onUserFeedbackAgreementClicked();

private:
    void showFeatureSplash();

    struct PreviewRow {
        std::shared_ptr<PreviewFeature> preview;
        TogglePtr toggle;
        RowPtr row;
    };

    QMetaObject::Connection m_initialized;
    bool m_filled = false;
    std::vector<PreviewRow> m_previewRows;
    signals::connections m_connections;
};

} // namespace kvon
