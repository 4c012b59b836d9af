#pragma once

// A part of a bridge or a tunnel that is a catalogue part: the size chosen
// for it and its "Definition" (the generator's values, with what the user
// chose for the part itself, such as its render parts).

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/StructureRenderParts.h>

#include <memory>
#include <string>

namespace kvon::ModelCore {

// The key of a part's "Definition" that holds its render parts.
inline constexpr const char* BridgeRenderPartsKey = "renderParts";

class IStructurePart : public IFeature {
public:
    using IFeature::IFeature;
    ~IStructurePart() override;

    // Its catalogue size; empty when it keeps none.
    virtual std::wstring partSizeId() const;
    // Its "Definition": what the generator wrote for it (JSON object).
    virtual Dom definition() const;
    // A value of its "Definition", pending until the part's update writes
    // it back; false where the part cannot keep it.
    virtual bool setDefinitionValue(const std::string& key, const Dom& value);
    // A catalogue size the user chose, pending as its definition values are
    // and kept through a new layout of its structure; false where the part
    // cannot keep one.
    virtual bool setPartSizeId(const std::wstring& id);
    // The structure the part belongs to (its bridge or tunnel); null for none.
    virtual std::shared_ptr<IFeature> ownerFeature() const;
    // Its render parts, kept in its "Definition".
    StructureRenderParts renderParts() { return StructureRenderParts(*this); }
};

} // namespace kvon::ModelCore
