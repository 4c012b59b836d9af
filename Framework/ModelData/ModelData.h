#pragma once

// The record of one model in the user's model list: a local model database,
// a local copy connected to a cloud model, a cloud model or a sample model.
// Shared through std::shared_ptr. Only the fields the application reads so
// far are here; the record grows with the model list.

#include <cstdint>
#include <string>

namespace kvon {

// Kind bits of a model record.
enum ModelType : int32_t { RecentlyUsed = 1, Local = 2, Connected = 4, Cloud = 8 };

// The user's role on a cloud model.
enum UserAccess : int32_t { UserAccessNone = 0, Publisher = 1, Author = 2, Reader = 4 };

struct ModelData {
    std::wstring id;   // identifier of the record
    std::wstring name;
    std::wstring uri;  // database path of a local model, address of a cloud model
    ModelType type = Local;
    int32_t modelId = -1; // cloud model number, -1 when none
    int32_t groupId = -1; // cloud group number, -1 when none
    UserAccess userAccess = UserAccessNone;
    bool isSampleModel = false;

    ModelData() = default;
    ModelData(int32_t group, int32_t model, ModelType modelType);
    virtual ~ModelData();

    // A connected or cloud model the user may only read.
    virtual bool isReadonly() const;
};

} // namespace kvon
