/*
 * Builds a zip archive from pairs of name and content, and reads the names in an archive back as a
 * set. A test can so make an input archive, or check what an export has packed.
 */
#pragma once

// Writing and listing zip archives in style tests (libzip), names unchecked.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

namespace styletest {

// The ASSERT macros return from this function alone, which is why it is void; the calling test
// runs on after a failure here.
inline void writeZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    for (const auto& entry : entries) {
        // libzip takes over this buffer, reads it at zip_close and releases it with free, so it
        // must come from malloc. The extra byte avoids a request for zero bytes when the content
        // is empty.
        void* copy = malloc(entry.second.size() + 1);
        memcpy(copy, entry.second.data(), entry.second.size());
        zip_source_t* source = zip_source_buffer(archive, copy, entry.second.size(), 1);
        ASSERT_GE(zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << entry.first;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Every entry name; folders too unless `filesOnly`.
inline std::set<std::string> zipEntries(const QString& zipPath, bool filesOnly = false)
{
    std::set<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    // An archive that can't be opened gives the same empty set as one without entries.
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (!filesOnly || name.back() != '/')
            names.insert(name);
    }
    zip_discard(archive);
    return names;
}

} // namespace styletest
