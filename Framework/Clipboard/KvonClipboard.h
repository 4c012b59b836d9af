#pragma once

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QClipboard;

namespace kvon {

class ClipboardPlacementTool;
class Database;
class KvonDocument;
class MarrowUIWrapper;
class StyleManager;
class Tool;

namespace api {
class CoreModel;
class InternalSelectionSet;
class SelectionSet;
} // namespace api

// The application's feature clipboard, a module of the application session.
// The application session makes it with the application as Qt parent and the
// application keeps it for its callers. What travels is a clipboard document
// (VexoMimeData) referenced by its local file URL. Main thread only.
class KvonClipboard : public QObject, public IAppSessionModule {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppSessionModule)

public:
    explicit KvonClipboard(QObject* parent);
    ~KvonClipboard() override;

    // Drops the cached document and empties the system clipboard.
    void clear();
    // The system clipboard references a document of ours that reads.
    bool containsUsableData() const;
    // The active document's selection holds a class that may be copied.
    bool containsValidObjectsForCopy();
    // Removes the classes that never travel from `selection`, then copies
    // what is left (with its units and markups, gathered in `copySet`, and
    // the styles of `styles` they use) to the system clipboard; an empty
    // rest empties the clipboard.
    void copySelection(Database* db, api::SelectionSet* selection, api::InternalSelectionSet* copySet,
                       const MarrowUIWrapper* styles, api::CoreModel* model);
    std::wstring getClipboardCSCode() const;
    BBox2d getClipboardExtent() const;
    // The centre of the copied features (NaN without a document), in
    // `targetCode` when given and convertible.
    void getClipboardFeaturesPosition(Vec2d& out, const QString* targetCode = nullptr) const;
    // The paste itself into `model` (no undo step, regeneration or
    // selection): the centre of the copied extent lands on `insertPt`,
    // given in `cscode`; the styles `styleManager` lacks are added to it.
    void pasteOnPosition(api::CoreModel* model, const Vec2d& insertPt, const QString& cscode,
                         StyleManager* styleManager, std::map<short, std::vector<BBox2d>>& regions, std::vector<ClassFeatureID>& insertedIds,
                         bool validateSchema = true);

Q_SIGNALS:
    // The system clipboard changed.
    void dataChanged();

public Q_SLOTS:
    void onCopySelection();
    void onCutSelection(bool undoredo = true);
    void onDuplicateSelection(bool draggingMode = false);
    void onPaste();
    void onPasteInPlace();
    void onPlaceOnPosition(const kvon::Vec2d& insertPt, const QString& cscode = QStringLiteral("LL84"),
                           bool undoredo = true);

private Q_SLOTS:
    void onPlacingFinished(kvon::Tool* tool);
    void onPlacingCanceled();
    void onDataChanged();

private:
    struct Impl;

    bool readData() const;
    bool validateSchemaClasses(Database* target, const std::wstring& targetName);
    bool pastingAllowed(const api::CoreModel* target);
    ClipboardPlacementTool* getPlacementTool();
    // The preview of the copied features, as the active view draws them:
    // centred on their footprint and standing on its base at the origin.
    void createGhostViewNode(const api::SelectionSet* set);
    // Takes the placement tool off the view and releases the UI.
    void endPlacing();

    void onLoad() override;
    void onUnload() override;

    std::unique_ptr<Impl> m_impl;
    QClipboard* m_clipboard;
    bool m_duplicating = false;
    bool m_schemaValidated = false;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
