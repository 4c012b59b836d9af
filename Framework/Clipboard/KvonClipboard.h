#pragma once

#include <Oriv_Application/ISessionModule.h>

#include <QObject>

class QClipboard;

namespace kvon {

// The application's feature clipboard, a module of the application session.
// The application session makes it with the application as Qt parent and the
// application keeps it for its callers. Main thread only.
class KvonClipboard : public QObject, public IAppSessionModule {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppSessionModule)

public:
    explicit KvonClipboard(QObject* parent);
    ~KvonClipboard() override;

Q_SIGNALS:
    // The system clipboard changed.
    void dataChanged();

private Q_SLOTS:
    void onDataChanged();

private:
    void onLoad() override;
    void onUnload() override;

    QClipboard* m_clipboard;
};

} // namespace kvon
