#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace kvon {

class AActivityItem;
class AActivityProvider;

// Gathers activity items from registered providers and tells listeners when
// they changed. It does not own the providers: each must stay valid until it
// is unregistered or the stream is gone. Used on the thread that owns it.
class ActivityStream : public QObject {
    Q_OBJECT

public:
    ActivityStream();
    ~ActivityStream() override;

    // Appends the provider unless it is registered already; null is ignored.
    void registerAvtivityProvider(AActivityProvider* provider);
    // Removes the provider; nothing when it is not registered.
    void unregisterAvtivityProvider(AActivityProvider* provider);
    // Emits activitiesChanged; `provider` names who changed and is not used.
    void update(AActivityProvider* provider);
    // Asks every provider in registration order to append to `items`, which
    // is not cleared first.
    void getActivities(std::vector<std::shared_ptr<AActivityItem>>& items);

Q_SIGNALS:
    void activitiesChanged();

private:
    std::vector<AActivityProvider*> m_providers;
};

} // namespace kvon
