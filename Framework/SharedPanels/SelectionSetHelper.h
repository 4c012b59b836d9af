#pragma once

// Turns the document's selection into what the property stack shows: the
// selected database classes, the columns that may be offered as rows, and,
// per class or for all selected classes together (-1), one property
// definition per column holding the merged value of the selected features
// (an empty array where they disagree). Gathered data is cached per class
// and dropped when the selection or the selected features change; observers
// hear of it through modelChanged, always after the lock is released.
//
// One current instance, made by the core panels' session module; initialize,
// uninitialize and CurrentInstance belong to the main thread.

#include <Oriv_Data/ClassTypes.h>
#include "SimpleSelectionSetHelper.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;
class KvonDocument;
class ModelPropertyDefinition;
class StackClientPropertyDef;

class SelectionSetHelper : public SimpleSelectionSetHelper {
    Q_OBJECT
public:
    using Definitions = std::vector<std::shared_ptr<ModelPropertyDefinition>>;

    static void initialize(KvonDocument& document, const std::vector<ClassType>& excludedClassTypes);
    static void uninitialize();
    static std::shared_ptr<SelectionSetHelper> CurrentInstance();

    ~SelectionSetHelper() override;

    KvonDocument* doc() const;
    // UTF-8 database class names of the selected classes that are not
    // excluded, in ascending class id order.
    std::vector<std::string> getAvailableClassNames() const;
    // The columns of one class that may be offered as rows: not hidden by
    // the class's edit policy, and neither without type nor BLOB nor CLOB.
    static std::vector<StackClientPropertyDef> GetAvailableProperties(Database* database,
                                                                      const std::string& className);
    std::vector<StackClientPropertyDef> getAvailableProperties(const std::string& className) const;
    // For the whole selection: with several classes, the columns all share.
    std::vector<StackClientPropertyDef> getAvailableProperties() const;

    Definitions getData(ClassID classId, size_t* featureCount) const;
    Definitions getData(const std::string& className, size_t* featureCount) const;
    Definitions getCommonData(size_t* featureCount) const { return getData(ClassID(-1), featureCount); }
    // Empty: the class's type names no base class.
    std::string baseClassName(const std::string& className) const;

protected:
    void onFeaturesChanged(kvon::ClassID classID) override;
    void onFeatureChanged(kvon::ClassID classID, qint64 featID) override;
    void onSelectionChanged() override;

private:
    struct Data;
    SelectionSetHelper(KvonDocument& document, const std::vector<ClassType>& excludedClassTypes);
    void refreshClassNames() const; // under the lock
    bool dropCacheOf(ClassID classID, const qint64* featID);

    std::unique_ptr<Data> m_data;
};

} // namespace kvon
