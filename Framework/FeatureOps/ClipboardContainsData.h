#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

#include <signals.h>

#include <QMetaObject>

#include <vector>

namespace kvon {

// Passes while the application clipboard holds feature data that can be
// pasted. It starts following the clipboard when the application session
// (and with it the clipboard) exists, run level 2; before that it keeps the
// state a new check has. Main thread.
class ClipboardContainsData : public IFeatureOpCheck {
public:
    ClipboardContainsData();
    ~ClipboardContainsData() override;

private:
    void onRunLevelEntered(int level);
    void update();

    QMetaObject::Connection m_clipboardConnection;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
