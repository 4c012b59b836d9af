#pragma once

// A bridge, and the parts it is made of, as the model core holds them. A
// bridge stands on a host road.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeAnalysisSettings.h>
#include <Oriv_ModelCore/BridgeModelTypes.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IStructureConstraintOwned.h>
#include <Oriv_ModelCore/IStructurePart.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon::ModelCore {

class IBridgeModelComponent;
class IBridgeGirderGroup;
class IBridgeGirder;

// A zone below the bridge that must stay clear: from a start to an end
// offset along the bridge (metres from its start station), a required
// height over a base elevation, and a skew (degrees).
struct BridgeClearance {
    double startOffset = 0.0, endOffset = 0.0;
    double height = 0.0;
    double baseElevation = 0.0;
    double skew = 0.0;
    bool operator==(const BridgeClearance& other) const;
};

// One of a bearing's two plates (metres): the sole plate over it, the
// masonry plate under it.
struct BridgeBearingPlate {
    double height = 0.1, width = 0.5, depth1 = 0.5, depth2 = 0.5;
    bool operator==(const BridgeBearingPlate& other) const;
};

// The size every bearing of the bridge has (metres): the bearing itself,
// where its row of bearings starts and ends across the girder's seat and
// how far apart they stand, and its plates.
struct BridgeBearingDefinition {
    double height = 0.1, width = 0.5, depth = 0.5;
    double leftOffset = 0.0, rightOffset = 0.0, spacing = 0.0;
    bool round = false;
    BridgeBearingPlate solePlate, masonryPlate;
    bool operator==(const BridgeBearingDefinition& other) const;
};

// The deck's section (metres; strength in the model's pressure unit, load
// in its load unit): what the deck is as a slab for its analysis.
struct BridgeDeckSection {
    double thickness = 0.0;
    double concreteStrength = 0.0;
    double wearingSurfaceThickness = 0.0;
    double superimposedDeadLoad = 0.0;
    double leftBarrierWidth = 0.0, rightBarrierWidth = 0.0;
    bool operator==(const BridgeDeckSection& other) const;
};

// The bridge's settings, as its row keeps them.
struct BridgeModelSettings {
    BridgeModel::BridgeDesignStandardType designStandard = BridgeModel::AASHTO_LRFD;
    double verticalClearance = 0.0; // metres under the deck; 0 none
    bool automatic = false;         // piers and abutments laid out automatically
    bool hold = false;              // the road's edits leave the bridge as it is
    bool piersEdited = false;       // the user placed the piers
    bool abutmentsEdited = false;
    bool showClearance = false;     // the view draws the clearance envelopes
    BridgeModel::GirderType girderType = BridgeModel::GirderParametric;
    BridgeAnalysisSettings analysis;
    std::vector<BridgeClearance> clearances;
    // The bridge template style its parts were chosen from; empty: none.
    std::wstring templateStyle;
    BridgeBearingDefinition bearing;
    // The thickness is the deck row's; without a deck it is not written.
    BridgeDeckSection deckSection;
};

class IBridgeModel : public IFeature, public IStructureConstraintOwned {
public:
    using IFeature::IFeature;
    ~IBridgeModel() override;

    FeatureType featureType() const override; // FeatureType_Bridge

    // The road the bridge carries; null when it has none.
    virtual std::shared_ptr<IRoadModel> hostRoadModel() const = 0;

    // The bridge's identifier as a structure of its road; empty when none.
    virtual std::wstring structureIdentifier() const;
    // Where the bridge lies along its road (its structure's stations); both
    // 0 for a bridge that keeps none.
    virtual double startStation() const;
    virtual double endStation() const;
    // The 3-D point of the bridge's alignment at a station, in model
    // coordinates (bridges here keep no local frame): its road's centreline
    // there; false without a road or where the road has no point.
    virtual bool alignmentPoint(double station, Vec3d& point) const;
    // The bridge's own local frame, anchored on its road's centreline at its
    // start station (offsets along the bridge count from there); the world
    // itself without a road or a point there.
    LocalCS localCS() const;
    // The street style kept in the bridge's settings; empty when none.
    virtual std::wstring streetStyle() const;
    // Whether the bridge's piers and abutments are laid out automatically;
    // the default bridge keeps no such flag, so clearing it does nothing.
    virtual void setAutomatic(bool automatic);
    // Sets the bridge's structure identifier, and the street style of its
    // road-style part between two stations. Setters write the bridge and
    // drop its snapshot from the cache; the default bridge keeps neither.
    virtual void setStructureIdentifier(const std::wstring& identifier);
    virtual void setStreetStyle(const std::wstring& streetStyle, double start, double end);
    // Whether the bridge may hand its data to the extension service: its
    // parts are settled for `options` (what the caller hands on), and its
    // own geometry is sound. The default bridge is neither.
    virtual bool isReadyForExtension(int64_t options) const;
    virtual bool hasValidGeometry() const;
    // After the bridge was changed from outside its editors: its snapshot is
    // read anew. The default keeps nothing to refresh.
    virtual void postEditRefresh();
    // Marks, in the bridge's settings, the piers and/or the abutments as
    // edited by the user.
    virtual void markEdited(bool piers, bool abutments);
    // A pier or abutment of the bridge goes.
    virtual void componentRemoved(const std::shared_ptr<IBridgeModelComponent>& part);

    // Its settings; the default bridge keeps the defaults. New settings stay
    // pending (settings() answers them) until updateSettings, the second
    // commit step, writes them; false where the bridge cannot keep them.
    virtual BridgeModelSettings settings() const;
    virtual bool setSettings(const BridgeModelSettings& settings);
    virtual bool updateSettings();
    // The first commit step: the bridge's own pending changes (its
    // descriptive texts) to its row; `regenerate` is always false here.
    // Both steps answer their write's result: true when all pending
    // changes are stored (or none were), false when the row refused them.
    virtual bool update(bool regenerate);
    // Its length along its road, and its width (its deck's; 0 without one).
    virtual double length() const;
    virtual double width() const;
    BridgeModel::GirderType girderType() const { return settings().girderType; }
    // The GUID of the bridge's current definition, renewed by each
    // regeneration; empty for a bridge that keeps none.
    virtual std::wstring recordGuid() const;
    // A new GUID for its current definition (a part's dimensions changed:
    // what was stored for the old one no longer holds), written to its row
    // at once; false where it keeps none or the row refused it.
    virtual bool renewRecordGuid();

    // Its parts, as the model holds them (rows whose "ParentGuid" is the
    // bridge's GUID), each list in the order of its rows. The deck holder is
    // the bridge itself: one deck, null when it has none.
    virtual std::shared_ptr<IBridgeModelComponent> deck() const;
    virtual std::vector<std::shared_ptr<IBridgeModelComponent>> piers() const;
    virtual std::vector<std::shared_ptr<IBridgeModelComponent>> pierFoundations() const;
    virtual std::vector<std::shared_ptr<IBridgeModelComponent>> abutments() const;
    virtual std::vector<std::shared_ptr<IBridgeModelComponent>> bearings() const;
    // Girder groups in span order.
    virtual std::vector<std::shared_ptr<IBridgeGirderGroup>> girderGroups() const;
    virtual std::vector<std::shared_ptr<IBridgeGirder>> girders() const;

    // The deck top's centreline from the start to the end station (model
    // coordinates); false when the bridge has none.
    virtual bool profileLine(std::vector<Vec3d>& line) const;
    // The station of the point of the profile line nearest a plan point,
    // with the point's lateral offset (left positive); false without a
    // profile line.
    virtual bool stationAt(const Vec3d& point, double& station, double* offset = nullptr) const;
    // Lays the parts out anew on the road's current geometry and writes them
    // in place of the old ones (in the caller's pending changes); false when
    // nothing could be written. The default writes nothing.
    virtual bool regenerate();

    // How the next regeneration after a road edit places the piers: rule 0
    // keeps them at their stations; rules 1 and 2 lay out anew those the
    // user has not marked edited. The default bridge keeps no layout.
    virtual void updateKeepingLayout();
    virtual void updateLayout();
    // The road no longer holds the bridge's stations: it keeps its parts
    // and says so. The default does nothing.
    virtual void offRoad();
    // The classes a change of the bridge touches: its own and its parts'.
    void addAffectedClassIDs(std::set<short>& classes) const override;

    // Lays the bridge out with that many piers, evenly spaced, in its next
    // first commit step (update); false for a count below 0 or where the
    // bridge keeps no layout. The default keeps none.
    virtual bool setPierCount(int count);
    // The girder continuity and diaphragm width of every pier, written to
    // the piers' rows at once (the bridge's parts are read anew on each
    // call); false without piers to take them, for a width that is
    // negative or no number, or when a row refused it.
    bool setGirderContinuity(BridgeModel::GirderContinuityType continuity);
    bool setDiaphragmWidth(double width);
    // Whether the road lets the bridge carry a deck style of its own: false
    // where the bridge's road keeps its own style across the bridge (the
    // default bridge keeps no such style).
    virtual bool offersDeckStyle() const;
};

// Keys of a part's "Definition" that hold what the user chose for the part
// itself, carried over to the part laid out again in its place: its own
// catalogue size and its render parts (BridgeRenderPartsKey,
// StructureRenderParts).
inline constexpr const char* BridgePartSizeKey = "partSizeId";

// A part of a bridge (pier, deck, girder, ...).
class IBridgeModelComponent : public IStructurePart {
public:
    using IStructurePart::IStructurePart;
    ~IBridgeModelComponent() override;

    // The bridge the part belongs to; null when it is gone.
    virtual std::shared_ptr<IBridgeModel> bridgeModel() const = 0;
    // The part this one belongs to (a pier foundation's pier); null for none.
    virtual std::shared_ptr<IBridgeModelComponent> ownerComponent() const;
    // Its bridge, as the structure it belongs to.
    std::shared_ptr<IFeature> ownerFeature() const override;
    // A part of this one (a pier's foundation) goes.
    virtual void componentRemoved(const std::shared_ptr<IBridgeModelComponent>& part);

    // The part's name, its dimension columns (metres) and its points (one
    // for piers, foundations, abutments and bearings; the line of a deck,
    // girder or girder group).
    virtual std::wstring name() const;
    virtual double dimension(const std::wstring& column, double fallback = 0.0) const;
    virtual std::vector<Vec3d> points() const;
    // Its parameter set: its dimension columns and the numbers among its
    // parametric values, by name. Setting one keeps it pending until the
    // part's update writes it back; false for a name the part cannot keep.
    virtual std::map<std::wstring, double> parameters() const;
    virtual bool setParameter(const std::wstring& name, double value);

    // Piers and abutments. A pier's offset is its distance along the bridge
    // from the bridge's start; an abutment's, its distance from its own end
    // of the bridge. 0 for other parts. Setting a pier's offset moves it
    // there when the bridge is next laid out (its update marks the piers
    // edited), an abutment's sets it in from its end (0 or more) there;
    // false for other parts or an offset outside the bridge.
    double offset() const;
    bool setOffset(double offset);
    // An abutment at the bridge's start (false: at its end, or no abutment).
    bool isStartAbutment() const;
    // A pier's girder continuity over it (simply supported unless set) and
    // its diaphragm width (0: none). The width setter refuses a negative
    // width or one that is no number.
    BridgeModel::GirderContinuityType girderContinuity() const;
    bool setGirderContinuity(BridgeModel::GirderContinuityType continuity);
    double diaphragmWidth() const;
    bool setDiaphragmWidth(double width);
};

// One segment of a girder: where it lies along the girder (metres from its
// start; NaN when it keeps none), its lateral offset from the deck's
// centreline, the section's parametric values, its cross-section outline
// (x across, y up, metres; empty when it keeps none) and the number of its
// slices.
struct BridgeGirderSegment {
    double position = 0.0;
    double offset = 0.0;
    std::map<std::wstring, Dom> parametricValues;
    std::vector<Vec2d> crossSection;
    int sliceCount = 0;
};

// One plate of a steel plate girder (metres): where it starts and ends
// along the girder, and its thickness and its width (a flange's) or depth
// (a web's) at both ends.
struct BridgeGirderPlate {
    double startOffset = 0.0, endOffset = 0.0;
    double startThickness = 0.0, endThickness = 0.0;
    double startWidth = 0.0, endWidth = 0.0;
    bool operator==(const BridgeGirderPlate& other) const;
};

struct BridgeGirderPlates {
    std::vector<BridgeGirderPlate> topFlanges, bottomFlanges, webs;
};

// The materials of a concrete girder: its concrete's strength and its
// strength at transfer, its tendons' strength and proof strength (MPa), its
// tendons' initial prestress (percent of their strength) and the Eurocode
// factors k7 and k8 (0 to 1). 0 means not given.
struct BridgeGirderMaterial {
    double concreteStrength = 0.0, concreteStrengthAtTransfer = 0.0;
    double tendonStrength = 0.0, tendonProofStrength = 0.0;
    double initialPrestress = 0.0, initialPrestressK7 = 0.0, initialPrestressK8 = 0.0;
    bool operator==(const BridgeGirderMaterial& other) const;
};

// The girders of one span.
class IBridgeGirderGroup : public IBridgeModelComponent {
public:
    using IBridgeModelComponent::IBridgeModelComponent;
    ~IBridgeGirderGroup() override;

    // The span it covers (0 first) and its girders, left to right.
    virtual int spanIndex() const;
    virtual std::vector<std::shared_ptr<IBridgeGirder>> girders() const;
    virtual int girderCount() const;
    virtual double girderSpacing() const;
    virtual double length() const;
    // How far apart its girders stand, centre to centre, at its start and at
    // its end (metres): as laid out, else its girder spacing.
    double startLateralSpacing() const;
    double endLateralSpacing() const;
    // A spacing its span is laid out with from its next layout on, pending
    // as its definition values are (the other end keeps its own); false for
    // a spacing below 0 or one that is no number.
    bool setStartLateralSpacing(double spacing);
    bool setEndLateralSpacing(double spacing);
    // Where it lies along its road (stations of its span's supports); 0
    // where the layout wrote none and its bridge cannot place its line.
    double startStation() const;
    double endStation() const;
    // How far its girders stop short of its supports (metres, 0 unless set);
    // pending as its definition values are, kept through a new layout; false
    // for a gap below 0 or one that is no number.
    double startGap() const;
    double endGap() const;
    bool setStartGap(double gap);
    bool setEndGap(double gap);
    // Whether its girders are curved in plan (false: straight), kept through
    // a new layout.
    bool curvedInPlan() const;
    bool setCurvedInPlan(bool curved);
};

class IBridgeGirder : public IBridgeModelComponent {
public:
    using IBridgeModelComponent::IBridgeModelComponent;
    ~IBridgeGirder() override;

    // Its group and its place in it (0 leftmost); null / -1 when unknown.
    virtual std::shared_ptr<IBridgeGirderGroup> girderGroup() const;
    virtual int indexInGroup() const;
    virtual std::vector<BridgeGirderSegment> segments() const;
    // The part's property values (its size's section keys).
    virtual std::map<std::wstring, Dom> parametricValues() const;
    // Length and design type (GirderDesignType) of the girder's data; false
    // when it keeps none.
    virtual bool girderData(double& length, BridgeModel::GirderDesignType& designType) const;
    // 1 for a steel plate girder (its data's design type is a steel
    // composite beam), 0 for one of the girder catalogue.
    int girderTypeNumber() const;
    // Its plates, from its girder data; false when it keeps no data.
    bool girderPlates(BridgeGirderPlates& plates) const;
    // New plates, pending as its definition values are; the first flanges'
    // and web's start values become its section's (its drawing and
    // volumes follow). False without girder data.
    bool setGirderPlates(const BridgeGirderPlates& plates);
    // Its shape: the catalogue girder size it is made of (its part size).
    std::wstring shape() const { return partSizeId(); }
    // A new shape, pending as its definition values are and kept through a
    // new layout of the bridge. False, nothing changed, for a steel plate
    // girder (its plates make its shape) and for an id that names no precast
    // girder size of the catalogue.
    bool setShape(const std::wstring& shape);
    // How far its ends stand in from its supports (metres; 0 unless set).
    double startOffset() const;
    double endOffset() const;
    bool setStartOffset(double offset);
    bool setEndOffset(double offset);
    // Its materials; false for a steel plate girder and for a girder that
    // keeps no girder data. New materials stay pending as its definition
    // values do and are kept through a new layout of the bridge.
    bool material(BridgeGirderMaterial& material) const;
    bool setMaterial(const BridgeGirderMaterial& material);
};

} // namespace kvon::ModelCore
