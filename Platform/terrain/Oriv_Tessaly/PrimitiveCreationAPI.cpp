#include "PrimitiveCreationAPI.h"

namespace kvon {

namespace {

// Nothing is generated into it here, so there is nothing to delete.
class TessalyEmptyPrimitiveRepo : public IPersistentPrimitiveRepo {
public:
    explicit TessalyEmptyPrimitiveRepo(Database* db) : m_db(db) {}
    Database* database() const override { return m_db; }
    int deletePrimitives(const ClassFeatureID&, const BBox2d&) override { return 0; }

private:
    Database* m_db;
};

} // namespace

IPersistentPrimitiveRepo::~IPersistentPrimitiveRepo() = default;

std::shared_ptr<IPersistentPrimitiveRepo> createPersistentPrimitiveRepo(Database* db,
                                                                        const std::shared_ptr<SRSCoordSys>&)
{
    if (!db)
        return nullptr;
    return std::make_shared<TessalyEmptyPrimitiveRepo>(db);
}

PrimitiveCreationAPI::PrimitiveCreationAPI(std::shared_ptr<IPersistentPrimitiveRepo> repo,
                                           const ClassFeatureID& feature)
    : m_repo(std::move(repo)), m_feature(feature)
{
}

PrimitiveCreationAPI::PrimitiveCreationAPI(Database* db, const std::shared_ptr<SRSCoordSys>& coordSys,
                                           const ClassFeatureID& feature)
    : PrimitiveCreationAPI(createPersistentPrimitiveRepo(db, coordSys), feature)
{
}

int PrimitiveCreationAPI::deletePrimitives(const BBox2d& box)
{
    return m_repo ? m_repo->deletePrimitives(m_feature, box) : 0;
}

} // namespace kvon
