#pragma once

// The models on this computer: the recently used ones and every model
// database in the user's data folder, without the local copies of cloud
// models. It also passes on the application's notifications of models
// created, deleted and upgraded.

#include <Studio/CanvasUI/ModelBrowser/AModelProvider.h>

namespace kvon {

class LocalModelProvider : public AModelProvider {
public:
    LocalModelProvider();
    ~LocalModelProvider() override;

    std::string id() const override;
    void initialize() override;

protected:
    void resetImpl() override;
    // Recently used models first, then those of the user data folder.
    virtual Records collectModels() const;
    // False for a local copy of a cloud model.
    virtual bool isLocalModel(const ModelData& record) const;

private:
    void collectModelsFromFolder(const std::wstring& folder, Records& records) const;
    void onModelAdded(const std::wstring& path);
    void onModelDeleted(const std::wstring& path);
    void onModelUpgrade(const std::wstring& path);
};

} // namespace kvon
