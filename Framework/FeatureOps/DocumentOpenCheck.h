#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

#include <signals.h>

#include <QMetaObject>

#include <vector>

namespace kvon {

// Passes while a document is active and shown: the application has an
// active document and a main window whose home screen is not active.
// Undetermined while no document is open (below run level 3). Main thread.
class DocumentOpenCheck : public IFeatureOpCheck {
public:
    DocumentOpenCheck();
    ~DocumentOpenCheck() override;

private:
    void onRunLevelEntered(int level);
    void update();

    QMetaObject::Connection m_homeScreenConnection;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
