#pragma once

// What the water-utility service keeps of the active document for the water
// library, which cannot see it: the selection's notifications, relayed
// outside Qt, and the named markup layers of the document's view, polylines
// drawn over the scene that go when the selection changes, when another
// document becomes active and when the view goes.
//
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace kvon {

class KvonDocument;
class KvonView;

class WaterSelectionMarkups {
public:
    WaterSelectionMarkups();
    ~WaterSelectionMarkups();
    WaterSelectionMarkups(const WaterSelectionMarkups&) = delete;
    WaterSelectionMarkups& operator=(const WaterSelectionMarkups&) = delete;

    signals::connection connect(std::function<void(bool)> callback);
    // Runs after the application's display units changed.
    signals::connection connectUnits(std::function<void()> callback);

    bool setLayer(const std::string& name, const std::vector<std::vector<Vec3d>>& lines, const Color& color);
    void clearLayer(const std::string& name);
    void clearLayers();
    std::vector<std::string> layerNames() const;

private:
    struct Layer;

    // Follows the application's active document from now on.
    void follow(KvonDocument* document);
    void notify(bool selection);

    std::unique_ptr<QObject> m_receiver; // context of the application's connections
    std::unique_ptr<QObject> m_documentReceiver; // of the followed document's
    QPointer<KvonDocument> m_document;
    QPointer<KvonView> m_view; // of the layers
    std::map<std::string, std::unique_ptr<Layer>> m_layers;
    signals::signal<void(bool)> m_changed;
    signals::signal<void()> m_unitsChanged;
};

} // namespace kvon
