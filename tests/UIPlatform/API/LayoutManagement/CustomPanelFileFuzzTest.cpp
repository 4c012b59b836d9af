/*
 * Writes mutated JSON over a panel file and checks that CustomPanelFile can read it or refuse it,
 * and can store over it either way. A round puts the bytes into a fresh folder, walks what read
 * accepts, stores one panel and reads it back. Failures go into one shared record that is checked
 * after the loop.
 */
#include <UIPlatform/API/LayoutManagement/CustomPanelFile.h>

#include "common/FuzzLoop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::CustomPanelFile;
using kvon::Dom;

namespace {

// Any file on disk: reading it never fails hard, and a store over it always
// leaves a file that reads back with the stored rows.
TEST(CustomPanelFileFuzz, Mutations)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("CustomPanelSchema.json"));
    const std::vector<QByteArray> seeds = {
        "{\"AssetList\": {\"Road\": {\"Panels\": {\"General\": {\"width\": \"width\", \"name\": \"name\"}}}}}",
        "{\"Version\": 2, \"AssetList\": {\"Road\": {\"Extra\": 1, \"Panels\": {}}, \"Bridge\": "
        "{\"Panels\": {\"Deck\": {\"t\": \"t\"}}}}}",
        "{\"AssetList\": []}",
        "[]",
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"AssetList\"", "\"Panels\"", "\"Road\"", "\"General\"", "{", "}", "[", "]", ":", ",",
                          "null", "true", "\"\\u0000\"", "1e999"};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("CustomPanelFile", seeds, [&](const QByteArray& input) {
        // Emptying the folder also removes what an earlier round kept aside, so no round depends
        // on the one before.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(input);
        file.close();

        CustomPanelFile custom(path.toStdWString());
        Dom root;
        if (custom.read(root)) {
            // The walk takes its keys from the mutated content, so propertyNames also meets
            // members of the wrong kind.
            for (const auto& key : root["AssetList"].objects())
                for (const auto& tag : key.second["Panels"].objects())
                    (void)CustomPanelFile::propertyNames(root, key.first, tag.first);
        }
        // The rows go in as b, a. The comparison below is by order, so a store that sorted them
        // would fail.
        if (!custom.store("Road", {{"General", {"b", "a"}}})) {
            failure.record(input, "store failed");
            return;
        }
        Dom back;
        if (!custom.read(back) || CustomPanelFile::propertyNames(back, "Road", "General")
                                      != std::vector<std::string>{"b", "a"})
            failure.record(input, "the stored rows do not read back");
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
