#pragma once

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

namespace kvon {

class Database;

// Shows, in place of the data-source id stored in a feature, the name of
// that data source, and "Sketched Feature(s)" for a feature without one.
// The "various" array and an id of no known source pass unchanged.
class DataSourceTranslator : public Platform::Properties::IPropertyBindingHandler {
public:
    explicit DataSourceTranslator(const Database* database);
    DataSourceTranslator(const DataSourceTranslator& other);
    DataSourceTranslator(DataSourceTranslator&& other) noexcept;
    ~DataSourceTranslator() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    const Database* m_database;
};

} // namespace kvon
