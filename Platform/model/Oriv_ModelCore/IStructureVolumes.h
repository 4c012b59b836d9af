#pragma once

// The four volumes of a structure or of one of its parts, in cubic metres:
// precast concrete, cast-in-place concrete, structural steel and
// reinforcement. A value never set reads 0.

namespace kvon::ModelCore {

class IStructureVolumes {
public:
    virtual ~IStructureVolumes();

    // All four back to 0.
    virtual void clear() = 0;
    virtual double precastConcrete() const = 0;
    virtual void setPrecastConcrete(double cubicMetres) = 0;
    virtual double castInPlaceConcrete() const = 0;
    virtual void setCastInPlaceConcrete(double cubicMetres) = 0;
    virtual double structuralSteel() const = 0;
    virtual void setStructuralSteel(double cubicMetres) = 0;
    virtual double reinforcement() const = 0;
    virtual void setReinforcement(double cubicMetres) = 0;
};

// The plain set of four values.
class StructureVolumes : public IStructureVolumes {
public:
    void clear() override { *this = StructureVolumes(); }
    double precastConcrete() const override { return m_precast; }
    void setPrecastConcrete(double cubicMetres) override { m_precast = cubicMetres; }
    double castInPlaceConcrete() const override { return m_castInPlace; }
    void setCastInPlaceConcrete(double cubicMetres) override { m_castInPlace = cubicMetres; }
    double structuralSteel() const override { return m_steel; }
    void setStructuralSteel(double cubicMetres) override { m_steel = cubicMetres; }
    double reinforcement() const override { return m_reinforcement; }
    void setReinforcement(double cubicMetres) override { m_reinforcement = cubicMetres; }

private:
    double m_precast = 0.0;
    double m_castInPlace = 0.0;
    double m_steel = 0.0;
    double m_reinforcement = 0.0;
};

} // namespace kvon::ModelCore
