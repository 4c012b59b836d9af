#pragma once

// The object card of one bridge girder, shown below the girder-line card
// while a single girder is selected: a navigation trail to the bridge's
// girder groups and the girders of its group, a summary (name, position,
// shape, girder type, girders in its group, length) and its lateral offsets
// at start and end. Its name, its shape and its offsets are edited here.
//
// Main thread only.

#include <Studio/AnalysisCard/AnalysisCard.h>

#include <Framework/Signals/signals.h>

#include <Oriv_Json/Dom.h>

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class AnalysisCardNavigationBar;
class BridgeGirderGroupObjectCardController;
struct BridgeGirderGroupObjectCardViews;
class BridgeGirderObjectCardController;
struct BridgeGirderObjectCardViews;
class BridgeObjectCardController;
struct BridgeObjectCardViews;
class BridgeGirderNavigationDesignator;
class BridgeNavigationDesignator;
class BridgeStackViewModelHelper;
namespace BridgeViewModels {
class StructureAttributesViewModelBase;
}
class FlarexSimpleValueBinding;
class FlarexValueBindingWithEnums;

// One section of an object card: rows of read-only values, each a binding
// named as its control.
class BridgeObjectCardSection : public AnalysisCard {
    Q_OBJECT

public:
    struct Row {
        const char* binding;
        const char* label;
        // The part's property an edit of the row goes to; read only when null.
        const char* property = nullptr;
        // Shown in metres ("1.50 m"); a typed value may keep the unit.
        bool metres = false;
        // A chooser among entries the card gives (setChoices).
        bool chooser = false;
        // The unit shown after a number other than metres ("MPa", "°").
        const char* unit = nullptr;
        // A chooser's entries for its property's values, in its order.
        std::vector<std::pair<QString, Dom>> (*choices)() = nullptr;
    };
    // A value the user typed into an editable row.
    using Edit = std::function<void(const Row& row, const QString& text)>;
    // An entry the user chose in a chooser row.
    using Choose = std::function<void(const Row& row, int index)>;

    BridgeObjectCardSection(AnalysisCardManager* manager, AnalysisCard* parent, const char* instance,
                            QString title, std::vector<Row> rows);
    ~BridgeObjectCardSection() override;

    QString swfPath() const override;
    QString sectionTitle() const override;
    QString flashInstanceOrClassName() const override;

    void setValue(const char* binding, const QString& text);
    void setEdit(Edit edit) { m_edit = std::move(edit); }
    void setChoose(Choose choose) { m_choose = std::move(choose); }
    void setStartsCollapsed(bool collapsed) { m_startsCollapsed = collapsed; }
    bool startsCollapsed() const override { return m_startsCollapsed; }
    const Choose& choose() const { return m_choose; }
    const std::vector<Row>& rows() const { return m_rows; }
    // Whether the user may type into (or choose in) the row, and, where
    // not, why (its tooltip).
    void setEditable(const char* binding, bool editable, const QString& tooltip = QString());
    // A chooser row's entries, the chosen one (-1: none), whether the user
    // may choose and, where not, why (its tooltip).
    void setChoices(const char* binding, const QStringList& entries, int chosen, bool editable,
                    const QString& tooltip);
    // A refused value: the row shows the stored one again, and why; a
    // chooser row its stored entry `chosen`.
    void refuse(const char* binding, const QString& message, const QString& stored, int chosen = -1);

    // The movie of the object cards' sections.
    static const char* movie();

private:
    QString m_instance;
    QString m_title;
    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<FlarexSimpleValueBinding>> m_values;
    std::vector<std::shared_ptr<FlarexValueBindingWithEnums>> m_choices;
    Edit m_edit;
    Choose m_choose;
    bool m_startsCollapsed = false;
};

// A top card of a bridge part: it stands below the girder-line card unless
// it keeps a place of its own, with a navigation trail as its first section.
class BridgeObjectCardTop : public AnalysisCard {
    Q_OBJECT

public:
    BridgeObjectCardTop(AnalysisCardManager* manager, const ClassFeatureID& feature);
    ~BridgeObjectCardTop() override;

    int cardType() const override;
    void restoreGeometry() override;
    // Below the card `anchorUid` (in its column at the view's right, where it
    // covers no part the user clicks in the middle of the view), or, when
    // the view has no room there, beside it at the view's foot. It follows
    // the anchor and its own size as they change, until the user moves it.
    void placeBelow(const std::wstring& anchorUid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Edits of the sections' editable rows go to the part's view model (its
    // value rules refuse or it updates the part), each one undo step
    // `undoText`; `reload` shows the part anew after an accepted one and
    // after any other change of the model (an Undo among them).
    void bindEdits(std::shared_ptr<BridgeViewModels::StructureAttributesViewModelBase> viewModel,
                   const QString& undoText, const std::vector<BridgeObjectCardSection*>& sections,
                   std::function<void()> reload);
    // Sections whose rows show the view model's values as they are, each
    // row its property's (read again from the model with every reload).
    void showFromViewModel(std::vector<BridgeObjectCardSection*> sections);

    std::shared_ptr<AnalysisCardNavigationBar> m_navBar;

private:
    void edit(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row, const QString& text);
    void choose(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row, int index);
    // A value for the row's property, in the model's units: refused with
    // the rule's words, or taken as one undo step.
    void apply(BridgeObjectCardSection* section, const BridgeObjectCardSection::Row& row, const Dom& value);
    void showViewModelRows();

    std::shared_ptr<BridgeStackViewModelHelper> m_helper;
    std::function<void()> m_reload;
    std::vector<BridgeObjectCardSection*> m_viewModelSections;
    signals::connection m_modelChanged;
    std::wstring m_anchorUid;
    QPointer<QWidget> m_anchor, m_own;
    QPoint m_placedAt{-1, -1};
};

class BridgeGirderObjectCard : public BridgeObjectCardTop {
    Q_OBJECT

public:
    BridgeGirderObjectCard(AnalysisCardManager* manager, int64_t context, const ClassFeatureID& girder);
    ~BridgeGirderObjectCard() override;

    QString cardTitle() const override;
    QString settingsKey() const override;

    // The words of the girder cards' trails: a group's label, a girder's,
    // and those that name an unnamed girder by its place.
    static std::shared_ptr<BridgeGirderNavigationDesignator> designator();

    std::shared_ptr<BridgeObjectCardSection> summary() const { return m_summary; }
    std::shared_ptr<BridgeObjectCardSection> attributes() const { return m_attributes; }

    // The girder made of another precast size of the catalogue, its bridge
    // laid out again with it: one undo step "Edit girder", the new girder
    // selected. False, the girder as it was and the row telling why, for a
    // steel plate girder or a shape it cannot take; true for its own shape.
    bool updateShape(const std::wstring& shape);
    // The shapes the chooser lists, in its order.
    const std::vector<std::wstring>& shapes() const { return m_shapes; }

    // What shows the girder and writes its edits.
    BridgeGirderObjectCardController* controller() const { return m_controller.get(); }

private:
    friend struct BridgeGirderObjectCardViews;

    // Reads the girder anew; the card stays empty when it is gone.
    void load(int64_t context);
    int shapeIndex(const std::wstring& shape) const;
    // The shape chooser on `shape`, open unless the girder is of plates.
    void showShape(const std::wstring& shape, bool plates);
    static QString steelShapeMessage();

    int64_t m_context = 0;
    std::vector<std::wstring> m_shapes;
    QStringList m_shapeTexts;
    std::shared_ptr<BridgeObjectCardSection> m_summary;
    std::shared_ptr<BridgeObjectCardSection> m_attributes;
    // The views outlive the controller that holds them.
    std::unique_ptr<BridgeGirderObjectCardViews> m_views;
    std::shared_ptr<BridgeGirderObjectCardController> m_controller;
};

// The object card of one girder group: a trail to the other groups of its
// bridge, and its name, girder type, shape, number of girders, girder
// spacing and length; its name and number of girders are edited here, as
// are its end gaps, lateral spacings, plan shape and its concrete girders'
// materials (its stations shown beside them).
class BridgeGirderGroupObjectCard : public BridgeObjectCardTop {
    Q_OBJECT

public:
    BridgeGirderGroupObjectCard(AnalysisCardManager* manager, int64_t context, const ClassFeatureID& group);
    ~BridgeGirderGroupObjectCard() override;

    QString cardTitle() const override;
    QString settingsKey() const override;

    std::shared_ptr<BridgeObjectCardSection> summary() const { return m_summary; }
    std::shared_ptr<BridgeObjectCardSection> attributes() const { return m_attributes; }
    std::shared_ptr<BridgeObjectCardSection> materials() const { return m_materials; }
    // What shows the group and writes its edits.
    BridgeGirderGroupObjectCardController* controller() const { return m_controller.get(); }

    // The words of the groups' trails: a bridge's label and a group's.
    static std::shared_ptr<BridgeNavigationDesignator> designator();

private:
    void load(int64_t context);

    std::shared_ptr<BridgeObjectCardSection> m_summary;
    std::shared_ptr<BridgeObjectCardSection> m_attributes;
    std::shared_ptr<BridgeObjectCardSection> m_materials;
    // The views outlive the controller that holds them.
    std::unique_ptr<BridgeGirderGroupObjectCardViews> m_views;
    std::shared_ptr<BridgeGirderGroupObjectCardController> m_controller;
};

// The object card of one bridge: a trail to the model's other bridges, and
// its name (edited here), length, width, spans, piers and girder type; its
// type, design standard and road-deck style, its piers' number, girder
// continuity and diaphragm width, its clearance envelope and its deck's
// section, each edited here as in its panel.
class BridgeObjectCard : public BridgeObjectCardTop {
    Q_OBJECT

public:
    BridgeObjectCard(AnalysisCardManager* manager, int64_t context, const ClassFeatureID& bridge);
    ~BridgeObjectCard() override;

    QString cardTitle() const override;
    QString settingsKey() const override;

    // The words of the bridges' trails: an unnamed bridge is "Bridge <row>".
    static std::shared_ptr<BridgeNavigationDesignator> designator();

    std::shared_ptr<BridgeObjectCardSection> summary() const { return m_summary; }
    std::shared_ptr<BridgeObjectCardSection> attributes() const { return m_attributes; }
    std::shared_ptr<BridgeObjectCardSection> piers() const { return m_piers; }
    std::shared_ptr<BridgeObjectCardSection> clearance() const { return m_clearance; }
    std::shared_ptr<BridgeObjectCardSection> deck() const { return m_deck; }

    // What shows the bridge; its edits go through the bridge's panel,
    // whose writes are this controller's updates.
    BridgeObjectCardController* controller() const { return m_controller.get(); }

private:
    void load(int64_t context);

    std::shared_ptr<BridgeObjectCardSection> m_summary;
    std::shared_ptr<BridgeObjectCardSection> m_attributes;
    std::shared_ptr<BridgeObjectCardSection> m_piers;
    std::shared_ptr<BridgeObjectCardSection> m_clearance;
    std::shared_ptr<BridgeObjectCardSection> m_deck;
    // The views outlive the controller that holds them.
    std::unique_ptr<BridgeObjectCardViews> m_views;
    std::shared_ptr<BridgeObjectCardController> m_controller;
};

} // namespace kvon
