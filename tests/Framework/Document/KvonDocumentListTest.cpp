// The owner of the documents: a document joins it when constructed, leaves
// it when another owner deletes it, and is destroyed by it from DeleteSelf.

#include "DocumentTestSupport.h"

#include <Framework/KvonDocumentList.h>

#include <QPointer>

#include <memory>

using namespace doctest;
using kvon::KvonDocumentList;

class KvonDocumentListTest : public DocumentTest {};

TEST_F(KvonDocumentListTest, ADocumentDeletedByAnotherOwnerLeavesTheListOnce)
{
    makeApp();
    auto owned = std::make_unique<TestDocument>();
    const kvon::KvonDocument* address = owned.get();
    QPointer<kvon::KvonDocument> guard(owned.get());
    EXPECT_TRUE(KvonDocumentList::Contains(address));

    owned.reset(); // a second delete by the list would trip the sanitizer
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(KvonDocumentList::Contains(address));

    auto* ended = new TestDocument;
    guard = ended;
    EXPECT_TRUE(KvonDocumentList::Destroy(ended));
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(KvonDocumentList::Destroy(ended)); // compared, never touched
}
