#pragma once

// The home view of the model shown in a document view: the camera position
// that "home" returns to. It is kept in the model settings, so it travels
// with the model; the controller loads it when a document is bound and
// writes it back when the document saves its UI state.
//
// Main thread only.

#include <Oriv_Visualization/ViewPoint.h>

#include <QMetaObject>

#include <vector>

namespace kvon {

class KvonView;

class HomeViewController {
public:
    // Follows the navigation cube's "Set Current View as Home" and "Reset
    // Home"; imports a home from the legacy "VisOptions.json" of the
    // unversioned folder into the model settings, then loads the home.
    explicit HomeViewController(KvonView* view);
    ~HomeViewController();

    const ViewPoint& homeViewPoint() const;
    bool isHomeViewPointValid() const;
    void setHomeViewPoint(const ViewPoint& viewPoint);

    // A missing or unreadable home gives a default (not valid) view point.
    void loadHomeViewPoint();
    // Valid: stored in the model settings; not valid: removed from them.
    void saveHomeViewPoint();
    void loadVisOptions();

    // The camera navigation takes the current camera as its home (where
    // goHome and the Home key go); the model's home stays. Nothing with
    // camera navigation off.
    void setCurrentAsHome();
    // "Set Current View as Home": the navigation home and the model's home
    // become the current camera (stored in the model at the next save).
    void setCurrentViewAsHome();
    // The camera's eye, target and up become the home.
    void onSetCurrentViewAsHome(const ViewPoint& camera);
    // "Reset Home": the camera moves to the bird's-eye view, which becomes
    // the navigation home, and the stored home goes (the next save removes
    // it from the model).
    void onResetHome();

private:
    KvonView* m_view;
    ViewPoint m_home;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
