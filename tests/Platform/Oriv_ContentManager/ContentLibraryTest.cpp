// Content libraries on real folders.

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ContentManagement::ContentLibrary;

namespace {

// Makes the folders on the way to the file too. The bytes are written out when `f` is destroyed at
// the end, so callers can read the file at once.
void contentLibraryTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ContentLibrary, UrisStayBelowTheRoot)
{
    QTemporaryDir dir;
    // The folder is given with the styles folder at its end, yet the root is the folder above it.
    // Uris carry "/Styles/" themselves, so it would otherwise appear twice in the local path.
    ContentLibrary library((dir.path() + "/lib/Styles/").toStdWString(), L"/Styles/", nullptr);
    EXPECT_EQ(QString::fromStdWString(library.libraryRoot()), dir.path() + "/lib/");
    EXPECT_EQ(QString::fromStdWString(library.getLocalPath(L"/Styles/Street/")), dir.path() + "/lib/Styles/Street/");
    // A uri is refused for holding a dot segment at all, not only for where it would end up:
    // "/Styles/./x" stays below the root and still gives an empty path. Backslashes count as
    // separators and a drive letter is turned down.
    for (const wchar_t* uri : {L"/Styles/../../x", L"/Styles/./x", L"/..", L"/Styles/a\\..\\x", L"C:/x"})
        EXPECT_EQ(library.getLocalPath(uri), L"") << QString::fromWCharArray(uri).toStdString();
    EXPECT_FALSE(library.getOutputStream(L"/Styles/../../escape.PraxItem"));
}

TEST(ContentLibrary, ReadsFallBackAlongTheChainAndWritesStayHere)
{
    QTemporaryDir dir;
    contentLibraryTestWrite(dir.filePath("shared/Styles/Street/A.PraxItem"), R"({"Uri":"shared"})");
    auto shared = std::make_shared<ContentLibrary>(dir.filePath("shared").toStdWString(), L"/Styles/", nullptr);
    ContentLibrary local(dir.filePath("local").toStdWString(), L"/Styles/", shared);
    // The local library has no folder yet, so the answer can only come from the shared one behind
    // it.
    auto item = local.load(L"/Styles/Street/A.PraxItem");
    ASSERT_TRUE(item);
    EXPECT_EQ((*item)["Uri"].asString(), "shared");

    auto out = local.getOutputStream(L"/Styles/Street/A.PraxItem");
    ASSERT_TRUE(out);
    *out << R"({"Uri":"local"})";
    // The write goes to the library it was asked of. From then on the local copy is found first
    // and hides the shared item, which is left as it was.
    ASSERT_TRUE(out->commit());
    EXPECT_EQ((*local.load(L"/Styles/Street/A.PraxItem"))["Uri"].asString(), "local");
    EXPECT_FALSE(local.load(L"/Styles/Street/Missing.PraxItem"));

    // A folder in the way: the write fails and says so.
    QDir().mkpath(dir.filePath("local/Styles/Street/B.PraxItem"));
    // Opening succeeds even though a folder has the item's name. The failure shows only at
    // commit(), so a caller has to check that result and not just the stream.
    auto blocked = local.getOutputStream(L"/Styles/Street/B.PraxItem");
    ASSERT_TRUE(blocked);
    *blocked << "{}";
    EXPECT_FALSE(blocked->commit());
}

// A model's library lists its own items, then the shipped ones it reads
// through, each uri once; a linked shipped folder is not entered and
// nothing beside the library folders is listed.
TEST(ContentLibrary, ListingWalksTheChainOwnItemsFirstEachOnce)
{
    QTemporaryDir dir;
    for (const char* name : {"Street/B.PraxItem", "Street/Shared.PraxItem", "Street/sub/Deep.PraxItem"})
        contentLibraryTestWrite(dir.filePath(QString("shared/Styles/") + name), "{}");
    contentLibraryTestWrite(dir.filePath("outside/Street/Outside.PraxItem"), "{}");
    // The link sits inside the folder being listed and leads to an item that matches the pattern,
    // so the item would turn up if links were entered.
    ASSERT_TRUE(QFile::link(dir.filePath("outside/Street"), dir.filePath("shared/Styles/Street/linked")));
    contentLibraryTestWrite(dir.filePath("beside/Styles/Street/Beside.PraxItem"), "{}");
    for (const char* name : {"Street/B.PraxItem", "Street/A.PraxItem"})
        contentLibraryTestWrite(dir.filePath(QString("City.files/content/Styles/") + name), "{}");
    auto shared = std::make_shared<ContentLibrary>(dir.filePath("shared").toStdWString(), L"/Styles/", nullptr);
    ContentLibrary model(dir.filePath("City.files/content/Styles").toStdWString(), L"/Styles/", shared);
    // The visitor's result decides whether the walk goes on: true continues, false ends it. Mode 2
    // lists the folder itself, and 10 goes into its subfolders as well.
    const auto list = [&](int mode, bool stopAtFirst = false) {
        std::vector<std::wstring> found;
        model.processUris([&](const std::wstring& uri) { return found.push_back(uri), !stopAtFirst; },
                          L"/Styles/Street", L"*.PraxItem", mode);
        return found;
    };
    // B is in both libraries and appears once, among the model's own items. Shared comes last
    // because the shared library is walked second.
    EXPECT_EQ(list(2), (std::vector<std::wstring>{L"A.PraxItem", L"B.PraxItem", L"Shared.PraxItem"}));
    // Items in a subfolder are named relative to the folder asked for, hence "sub/Deep.PraxItem".
    EXPECT_EQ(list(10),
              (std::vector<std::wstring>{L"A.PraxItem", L"B.PraxItem", L"Shared.PraxItem", L"sub/Deep.PraxItem"}));
    EXPECT_EQ(list(2, true), std::vector<std::wstring>{L"A.PraxItem"}) << "the visitor stops the whole walk";
    // A model without the folder still lists what ships.
    ContentLibrary empty(dir.filePath("Empty.files/content/Styles").toStdWString(), L"/Styles/", shared);
    std::vector<std::wstring> shipped;
    empty.processUris([&](const std::wstring& uri) { return shipped.push_back(uri), true; }, L"/Styles/Street",
                      L"*.PraxItem", 2);
    EXPECT_EQ(shipped, (std::vector<std::wstring>{L"B.PraxItem", L"Shared.PraxItem"}));
}

TEST(ContentLibrary, PatternsKnowOnlyStarAndQuestionMark)
{
    QTemporaryDir dir;
    for (const char* name : {"A[1].PraxItem", "A1.PraxItem", "A[1].png", "B.PraxItem", "sub/A[1].PraxItem"})
        contentLibraryTestWrite(dir.filePath(QString("Styles/Street/") + name), "{}");
    ContentLibrary library(dir.path().toStdWString(), L"/Styles/", nullptr);
    std::vector<std::wstring> found;
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), true; }, L"/Styles/Street",
                        L"A[1].*", 2);
    // Read as a set of characters, as file globs usually do, "[1]" would match A1.PraxItem and
    // miss the two names that really hold brackets.
    EXPECT_EQ(found, (std::vector<std::wstring>{L"A[1].PraxItem", L"A[1].png"}));
    found.clear();
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), true; }, L"/Styles/Street",
                        L"*.PraxItem", 10);
    // Three items in the folder and one in `sub`; the .png does not match.
    EXPECT_EQ(found.size(), 4u);
    found.clear();
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), false; }, L"/Styles/Street",
                        L"?.PraxItem", 2);
    // The question mark stands for exactly one character, so of all the names only B fits.
    EXPECT_EQ(found, std::vector<std::wstring>{L"B.PraxItem"});
    std::set<std::wstring> collections;
    library.getCollections(collections, L"/Styles/", true);
    // Collections are folders named relative to the uri asked for, with nested ones given by their
    // whole path.
    EXPECT_EQ(collections, (std::set<std::wstring>{L"Street", L"Street/sub"}));
}

// A model someone sent: its style library holds a link out of the model, a
// FIFO kept open, a huge and a damaged item. None is followed or waited on;
// each is named and set aside, the next library of the chain answers, and
// nothing outside the model is read or written.
TEST(ContentLibrary, AModelsLibraryTakesNoLinkFifoOrDamagedItem)
{
    QTemporaryDir dir;
    const QString styles = dir.filePath("City.files/content/Styles/Street/");
    const QString victim = dir.filePath("outside/victim.json");
    contentLibraryTestWrite(victim, R"({"Uri":"outside"})");
    contentLibraryTestWrite(dir.filePath("shared/Styles/Street/Fifo.PraxItem"), R"({"Uri":"shared"})");
    contentLibraryTestWrite(styles + "Good.PraxItem", R"({"Uri":"good"})");
    contentLibraryTestWrite(styles + "Garbage.PraxItem", "\x01 not json");
    contentLibraryTestWrite(styles + "List.PraxItem", "[1, 2]");
    {
        QFile huge(styles + "Huge.PraxItem");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 100 << 20 is 104857600 bytes. Resizing alone gives the file that length without writing
        // the data, so the test stays quick.
        ASSERT_TRUE(huge.resize(100LL << 20)); // sparse
    }
    ASSERT_TRUE(QFile::link(victim, styles + "Link.PraxItem"));
    const QByteArray fifo = QFile::encodeName(styles + "Fifo.PraxItem");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Holding the FIFO open for reading and writing means there is always a writer, so a plain
    // read would wait for data instead of meeting the end of the file. O_NONBLOCK keeps this open
    // itself from waiting.
    const int keeper = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(keeper, 0);

    auto shared = std::make_shared<ContentLibrary>(dir.filePath("shared").toStdWString(), L"/Styles/", nullptr);
    ContentLibrary model(dir.filePath("City.files/content/Styles").toStdWString(), L"/Styles/", shared);

    // The writer never writes through the link.
    auto out = model.getOutputStream(L"/Styles/Street/Link.PraxItem");
    ASSERT_TRUE(out);
    *out << R"({"Uri":"written"})";
    // The link is refused when the write is committed. That the file behind it kept its content is
    // checked at the end of the test.
    EXPECT_FALSE(out->commit());

    // Listed, so that reading names them.
    std::vector<std::wstring> listed;
    model.processUris([&](const std::wstring& uri) { return listed.push_back(uri), true; }, L"/Styles/Street",
                      L"*.PraxItem", 2);
    // Listing goes by names and opens nothing, so the damaged items appear next to the good one,
    // and the shared library's Fifo is not listed a second time.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Fifo.PraxItem", L"Garbage.PraxItem", L"Good.PraxItem",
                                                 L"Huge.PraxItem", L"Link.PraxItem", L"List.PraxItem"}));
    // Empties the record of items set aside so far, so that the list compared below holds only
    // what the loads add.
    kvon::SideFile::TakeSetAside();
    EXPECT_EQ((*model.load(L"/Styles/Street/Good.PraxItem"))["Uri"].asString(), "good");
    const auto fromShared = model.load(L"/Styles/Street/Fifo.PraxItem");
    ASSERT_TRUE(fromShared);
    // The model's own Fifo cannot be read, so the search goes on to the shared library, which has
    // a proper file of that name.
    EXPECT_EQ((*fromShared)["Uri"].asString(), "shared");
    // The shared library has none of these four, so setting them aside leaves nothing to return.
    for (const wchar_t* name : {L"Garbage", L"List", L"Huge", L"Link"})
        EXPECT_FALSE(model.load(std::wstring(L"/Styles/Street/") + name + L".PraxItem"));
    ::close(keeper);
    std::vector<std::wstring> aside = kvon::SideFile::TakeSetAside();
    // The order in the record follows the loads; the expected names are alphabetical, so the
    // record is sorted before comparing.
    std::sort(aside.begin(), aside.end());
    std::vector<std::wstring> expected;
    for (const char* name : {"Fifo", "Garbage", "Huge", "Link", "List"})
        expected.push_back((styles + name + ".PraxItem").toStdWString());
    // Good is absent, and Fifo is present although its load succeeded through the shared library.
    EXPECT_EQ(aside, expected);
    QFile check(victim);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(R"({"Uri":"outside"})"));
}

// A linked styles folder is not entered, read or written through: it is set
// aside, and the outside folder keeps what it held.
TEST(ContentLibrary, ALinkedStylesFolderOfAModelIsSetAsideNotFollowed)
{
    QTemporaryDir dir;
    contentLibraryTestWrite(dir.filePath("outside/Street/A.PraxItem"), R"({"Uri":"outside"})");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("City.files/content")));
    // Here the library's own folder is the link, not something inside it, so all its uris lead
    // through it.
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("City.files/content/Styles")));
    ContentLibrary model(dir.filePath("City.files/content/Styles").toStdWString(), L"/Styles/", nullptr);

    auto out = model.getOutputStream(L"/Styles/Street/B.PraxItem");
    ASSERT_TRUE(out);
    *out << "{}";
    // As with a single linked item, the stream is handed out and the refusal comes at commit().
    EXPECT_FALSE(out->commit());
    EXPECT_FALSE(model.load(L"/Styles/Street/A.PraxItem"));
    EXPECT_TRUE(model.getFilePath(L"/Styles/Street/A.PraxItem").empty());
    std::vector<std::wstring> listed;
    model.processUris([&](const std::wstring& uri) { return listed.push_back(uri), true; }, L"/Styles/", L"*", 10);
    EXPECT_TRUE(listed.empty());
    // One entry, although a write, a load, a path lookup and a listing all met the link. What is
    // named is the folder itself, not the items asked for.
    EXPECT_EQ(kvon::SideFile::TakeSetAside(),
              std::vector<std::wstring>{dir.filePath("City.files/content/Styles").toStdWString()});
    // The link was renamed and is still a link, so its target was neither moved nor copied.
    EXPECT_TRUE(QFileInfo(dir.filePath("City.files/content/Styles.unreadable")).isSymLink());
    // Hidden files are included, so a temporary file left by the refused write would show up as
    // well.
    EXPECT_EQ(QDir(dir.filePath("outside/Street")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"A.PraxItem"});
}

TEST(ContentLibrary, APartKnowsItsPlacementAndWhetherItIsTheModelsOwn)
{
    QTemporaryDir dir;
    const QString model = dir.path() + "/M.files/unversioned/content/";
    // getPartDefinitionById finds families through this catalogue, so F and G have to be listed in
    // it and not just have files.
    contentLibraryTestWrite(model + "Parts/D/C.PraxCat", R"({"Items":[{"LocalName":"F","Uri":"/Parts/D/F/F.PraxItem"},
        {"LocalName":"G","Uri":"/Parts/D/G/G.PraxItem"}]})");
    contentLibraryTestWrite(model + "Parts/D/F/F.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"F",
        "Transform":{"Rotation":[0,0,1.5],"Translation":[1,2,3]}}})");
    // Neither value is a list of three numbers: the rotation is one short and the translation is
    // text.
    contentLibraryTestWrite(model + "Parts/D/G/G.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"G",
        "Transform":{"Rotation":[1,2],"Translation":"x"}}})");
    const auto library = std::make_shared<ContentLibrary>(model.toStdWString(), L"Styles/", nullptr);
    const ContentManagement::PartsManager parts(library, L"D");
    const ContentManagement::PartTransform placed = parts.getPartDefinitionById("F").getTransform();
    // The transform holds plain arrays of three, copied into vectors because comparing the arrays
    // themselves would compare addresses.
    EXPECT_EQ(std::vector<double>(placed.rotation, placed.rotation + 3), (std::vector<double>{0, 0, 1.5}));
    EXPECT_EQ(std::vector<double>(placed.translation, placed.translation + 3), (std::vector<double>{1, 2, 3}));
    const ContentManagement::PartTransform odd = parts.getPartDefinitionById("G").getTransform();
    // A list of the wrong length is dropped whole, giving (0, 0, 0) and not (1, 2, 0).
    EXPECT_EQ(std::vector<double>(odd.rotation, odd.rotation + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(std::vector<double>(odd.translation, odd.translation + 3), (std::vector<double>{0, 0, 0}));

    using ContentManagement::PartCatalog;
    // What counts is a folder on the path whose name ends in ".files": "M.files" does, "Shared"
    // does not, and "x.filesy" only contains the text.
    EXPECT_TRUE(PartCatalog::isLocalModelCatalog((model + "Parts/D/C.PraxCat").toStdWString()));
    EXPECT_FALSE(PartCatalog::isLocalModelCatalog((dir.path() + "/Shared/Parts/D/C.PraxCat").toStdWString()));
    EXPECT_FALSE(PartCatalog::isLocalModelCatalog((dir.path() + "/x.filesy/Parts/C.PraxCat").toStdWString()));
}

// A family's own item is read alone, from the nearest library of the chain,
// as the catalogues would give it; a name that leaves the domain's folder,
// a missing item or one that holds another family gives nothing.
TEST(ContentLibrary, AFamilysOwnItemIsReadWithoutTheCatalogues)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared/");
    const QString model = dir.filePath("model/");
    // Only the shared library has a catalogue, and it lists F alone. The model's own F is a bare
    // item file, which has to be found by its place in the folders.
    contentLibraryTestWrite(shared + "Parts/D/C.PraxCat", R"({"Items":[{"LocalName":"F","Uri":"/Parts/D/F/F.PraxItem"}]})");
    contentLibraryTestWrite(shared + "Parts/D/F/F.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"F","FlipYZ":"false"}})");
    contentLibraryTestWrite(model + "Parts/D/F/F.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"F","FlipYZ":"true"}})");
    // H names no family at all while K names another one. The first is accepted under its file
    // name, the second refused as a mismatch.
    contentLibraryTestWrite(shared + "Parts/D/H/H.PraxItem", R"({"EmbeddedData":{"FlipYZ":"true"}})");
    contentLibraryTestWrite(shared + "Parts/D/K/K.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"Other"}})");
    // Lies one level above the domain's folder and holds the right family, so "../F" below would
    // find a valid item if the name were followed.
    contentLibraryTestWrite(shared + "Parts/F/F.PraxItem", R"({"EmbeddedData":{"PartFamilyId":"F"}})");
    auto library = std::make_shared<ContentLibrary>(shared.toStdWString(), L"/Styles/", nullptr);
    auto nearest = std::make_shared<ContentLibrary>(model.toStdWString(), L"/Styles/", library);
    const ContentManagement::PartsManager parts(nearest, L"D");

    const ContentManagement::PartDefinition own = parts.getPartItem("F");
    ASSERT_TRUE(own.isValid());
    // Both libraries have an F; "true" is the model's value, which shows that the nearest one
    // answered.
    EXPECT_EQ(own["FlipYZ"].asString(), "true");
    EXPECT_EQ(own.uri(), parts.getPartDefinitionById("F").uri());
    // The way through the catalogue, though listed only in the shared library, ends at the model's
    // item as well, so both ways agree.
    EXPECT_EQ(parts.getPartDefinitionById("F")["FlipYZ"].asString(), "true");
    EXPECT_TRUE(parts.getPartItem("H").isValid()) << "no catalogue lists it, nor does it name itself";
    for (const char* name : {"K", "Missing", "", ".", "..", "../F", "F/F"})
        EXPECT_FALSE(parts.getPartItem(name).isValid()) << name;
    // The domain is held to the same rule as the name: "../D" gives nothing even for a family that
    // exists.
    EXPECT_FALSE(ContentManagement::PartsManager(nearest, L"../D").getPartItem("F").isValid());
}
