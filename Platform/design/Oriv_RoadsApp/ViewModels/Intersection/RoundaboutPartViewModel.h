#pragma once

// Base of the view models of a roundabout (the whole, its roundel, one
// arm): values read from the roundabout model, and an edit changed in its
// working state and stored by its updater as one update. A value the model
// refuses, or one that changes nothing, is not stored.

#include "ViewModelBase.h"

namespace kvon::ModelCore {
class IRoundaboutModel;
}

namespace kvon::ViewModels::Intersection {

class RoundaboutPartViewModel : public ViewModelBase {
public:
    using ViewModelBase::ViewModelBase;
    ~RoundaboutPartViewModel() override;

    std::vector<NavigationEntry> getParentsNavigation(std::string& selected, const std::string& prefix,
                                                      const std::string& label) const override;
    std::vector<NavigationEntry> getSiblingsNavigation(std::string& selected, const std::string& prefix,
                                                       const std::string& label) const override;

protected:
    std::shared_ptr<ModelCore::IRoundaboutModel> roundabout() const;
    // 0 the whole roundabout, 1 the roundel, 2 an arm.
    virtual int part() const = 0;
    virtual int armIndex() const { return -1; }

    void readJunction(ModelCore::IJunctionModel& model) override;
    bool storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                   BBox2d& changed) override;
    virtual void readRoundabout(ModelCore::IRoundaboutModel& model) = 0;
    // Changes the working state; false refuses the value.
    virtual bool changeRoundabout(ModelCore::IRoundaboutModel& model, const std::string& name, const Dom& value) = 0;

    // The roundel's offset from the junction point, its diameters and its
    // apron's width, under the keys both the whole and the roundel use.
    void showRoundelSizes(ModelCore::IRoundaboutModel& model);
    // A number typed or bound as text or number; false for anything else.
    static bool numberOf(const Dom& value, double& number);
};

} // namespace kvon::ViewModels::Intersection
