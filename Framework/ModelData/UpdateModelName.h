#pragma once

// Renames a model of the user's model list; enabled only while editable
// model tiles are switched on (EditingEnabled). Exported for callers outside
// the framework. It changes no record yet: a run logs the name it was given
// and reports -1, not success.

#include <Oriv_Application/IFeatureOp.h>

#include <string>

namespace kvon {

class UserModels;

class UpdateModelName : public IFeatureOp {
public:
    UpdateModelName(const std::wstring& name, UserModels* models);
    ~UpdateModelName() override;

    const char* ID() const override;

    const std::wstring& name() const { return m_name; }
    UserModels* models() const { return m_models; }

protected:
    FeatureOpResult executeImpl() override;

private:
    std::wstring m_name;
    UserModels* m_models; // not owned
};

} // namespace kvon
