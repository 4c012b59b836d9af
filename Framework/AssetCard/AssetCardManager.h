#pragma once

// Decides which asset cards are shown for the active document's selection:
// one selected asset whose class type has a route switches the selection
// context service to that route; the handler registered for the new path
// (or the deepest path above it) builds the cards, usually through
// CreateAssetCard and addCard. The manager keeps the shown cards alive,
// registers each card's UI feature while it is shown, claims the property
// stack while cards show and forwards document, tool and unit changes to
// the cards.
//
// Creators, routes and handlers are registered by the modules that bring
// cards, on the main thread at load time. One manager per 3-D view.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <signals.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class AssetCard;
class AssetCardManager;
class Database;
class KvonDocument;
class KvonView;
class StackClient;
class Tool;

// Makes the card of one feature, or none.
class AssetCardCreatorHolder {
public:
    using Function =
        std::function<std::shared_ptr<AssetCard>(Database*, AssetCardManager*, const ClassFeatureID&, bool)>;
    explicit AssetCardCreatorHolder(Function function = Function()) : m_function(std::move(function)) {}
    std::shared_ptr<AssetCard> create(Database* db, AssetCardManager* manager, const ClassFeatureID& id,
                                      bool editToolActive) const
    {
        return m_function ? m_function(db, manager, id, editToolActive) : nullptr;
    }

private:
    Function m_function;
};

class AssetCardManager : public QObject {
    Q_OBJECT

public:
    using Params = QMap<QString, QVariant>;
    // True when it took care of the new context.
    using SelectionContextHandler = std::function<bool(AssetCardManager*, const QString& path, const Params& params,
                                                       const QString& oldPath, const Params& oldParams)>;
    using HandlerMap = std::map<QString, SelectionContextHandler, std::greater<QString>>;

    AssetCardManager();
    ~AssetCardManager() override;

    static void RegisterAssetCardCreator(const std::shared_ptr<AssetCardCreatorHolder>& holder);
    static void UnRegisterAssetCardCreator(const std::shared_ptr<AssetCardCreatorHolder>& holder);
    // The first card a creator gives; none for a constrained-definition feature.
    static std::shared_ptr<AssetCard> CreateAssetCard(Database* db, AssetCardManager* manager,
                                                      const ClassFeatureID& id);
    static bool IsEditToolActive();
    // The first route of a class type stays.
    static void RegisterClassTypeToRouteMapping(int classType, const QString& route);
    static QString CheckAndRegisterDefaultMapping(int classType, const QString& route, bool warn);
    // An empty handler is refused (it could never be called).
    static bool RegisterSelectionContextHandler(const QString& context, const SelectionContextHandler& handler);
    static void UnRegisterSelectionContextHandler(const QString& context);

    static std::vector<std::shared_ptr<AssetCardCreatorHolder>>& AssetCardCreators();
    static std::map<int, QString>& ClassTypeToContextMapping();
    static HandlerMap& SelectionContextHandlers();

    void addCard(const std::shared_ptr<AssetCard>& card, bool activate);
    void removeCard(const std::shared_ptr<AssetCard>& card);
    void clear();
    void setActiveCard(const std::shared_ptr<AssetCard>& card);
    std::shared_ptr<AssetCard> activeCard() const { return m_activeCard; }
    const std::vector<std::shared_ptr<AssetCard>>& cards() const { return m_cards; }

    // At most two selected features, markups left out.
    std::vector<ClassFeatureID> getSelectedClassFeatureIDs() const;
    ClassFeatureID getSelectedClassFeatureId() const;

    // force: after a selection change; otherwise after a tool change or a
    // refresh, which does nothing once the cards were dismissed.
    void updateAssetCards(bool force);
    void updateObjectCardForContext(const QString& path, const Params& params, QString oldPath,
                                    const Params& oldParams);

public Q_SLOTS:
    void onDocumentClosing(kvon::KvonDocument* document);
    void onDocumentActivated(kvon::KvonView* view);
    void onActiveToolHasChanged(kvon::Tool* tool);
    void onSelectionContextChanged(QString path, QMap<QString, QVariant> params, QString oldPath,
                                   QMap<QString, QVariant> oldParams);
    void onSelectedPartChanged(std::string part);
    void onFeaturesChanged(int classId);
    void onFeatureChanged(int classId, int64_t featureId);
    void onUnitChanged(kvon::UnitType unitType);
    void onUnitCultureChanged(kvon::UnitCulture culture);
    void onUndoCompleted();
    void onRedoCompleted();

private:
    void onShowHomeScreen();
    bool addUI(const std::shared_ptr<AssetCard>& card);
    void removeUI(const std::shared_ptr<AssetCard>& card);
    StackClient* getStackClient();
    void disableStack();
    void releaseStack();
    void activateViewWindow();
    void resetAndClear();
    void forEachCard(const std::function<void(AssetCard&)>& call);

    QPointer<KvonView> m_view;
    bool m_updating = false;
    bool m_cardsDismissed = false;
    std::shared_ptr<AssetCard> m_activeCard;
    std::vector<std::shared_ptr<AssetCard>> m_cards;
    std::shared_ptr<StackClient> m_stackClient;
    std::vector<QMetaObject::Connection> m_viewConnections;
    signals::connections m_connections;
};

} // namespace kvon
