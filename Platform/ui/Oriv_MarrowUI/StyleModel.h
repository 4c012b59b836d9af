#pragma once

// The change notifications of one model's styles. The wrapper owns it and
// hands it out shared; listeners connect to it and keep no reference.
//
// Main thread only.

#include <QObject>
#include <QString>

namespace kvon {

class StyleModel : public QObject {
    Q_OBJECT

public:
    explicit StyleModel(QObject* parent = nullptr);
    ~StyleModel() override;

    // Connects every signal to the listener's slot of the same name with
    // "On" in front (OnStyleAdded ... OnCollectionRefreshed).
    template <typename Listener>
    void connectListener(Listener* listener)
    {
        connect(this, &StyleModel::styleAdded, listener, &Listener::OnStyleAdded);
        connect(this, &StyleModel::styleChanged, listener, &Listener::OnStyleChanged);
        connect(this, &StyleModel::styleDeleted, listener, &Listener::OnStyleDeleted);
        connect(this, &StyleModel::styleRenamed, listener, &Listener::OnStyleRenamed);
        connect(this, &StyleModel::catalogAdded, listener, &Listener::OnCatalogAdded);
        connect(this, &StyleModel::catalogDeleted, listener, &Listener::OnCatalogDeleted);
        connect(this, &StyleModel::catalogRenamed, listener, &Listener::OnCatalogRenamed);
        connect(this, &StyleModel::collectionRefreshed, listener, &Listener::OnCollectionRefreshed);
    }

Q_SIGNALS:
    void styleAdded(const QString& styleId);
    void styleChanged(const QString& styleId);
    void styleDeleted(const QString& styleId);
    void styleRenamed(const QString& oldId, const QString& newId);
    void catalogAdded(const QString& catalogId);
    void catalogDeleted(const QString& catalogId);
    void catalogRenamed(const QString& oldId, const QString& newId);
    // The styles were read again as a whole: whatever lists them reads them anew.
    void collectionRefreshed();
    // The style rules were read again from the model's files.
    void rulesRefreshed();
};

} // namespace kvon
