#pragma once

// Reading a named set's two files from the "Standards" folder of a resource
// data folder: "<name>.clp.metadata", whose "domain-sub-type" must be the
// one asked, and the rule file "<name>.clp". Shipped sets are application
// data: an unreadable one is logged and left where it is.

#include <string>

namespace kvon {

class Dom;

// False, logged (level 4), when the name is not a plain file name, a file is
// missing or unreadable, or the metadata names another domain.
bool ReadDesignStandardFiles(const std::wstring& designStandard, const std::wstring& resourceDataFolder,
                             const char* domainSubType, const char* what, Dom& rules);

} // namespace kvon
