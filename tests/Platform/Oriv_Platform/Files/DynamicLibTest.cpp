/*
 * Loads small test libraries through kvon::DynamicLib, looks up functions by name, calls them and
 * compares the answers. The library paths come from build macros in UTF-8 and are widened before
 * loading. Beyond the plain load, call and unload cycle, the tests cover when unresolved calls are
 * bound, which library wins when two define the same symbol, and that failures come back as null.
 */
#include <Oriv_Platform/Files/DynamicLib.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <string>

namespace {

std::wstring dynamicLibTestModule()
{
    return QString::fromUtf8(ORIV_TEST_DYNAMIC_LIB).toStdWString();
}

TEST(DynamicLib, LoadsALibraryAndCallsWhatItExports)
{
    using AddOne = int (*)(int);
    kvon::DynamicLib::Handle handle = kvon::DynamicLib::Load(dynamicLibTestModule());
    ASSERT_NE(handle, nullptr);
    // The lookup returns an untyped address, so the cast must match the exported function's real
    // signature. Nothing checks this at run time.
    auto addOne = reinterpret_cast<AddOne>(kvon::DynamicLib::GetSymbol(handle, "oriv_test_add_one"));
    ASSERT_NE(addOne, nullptr);
    EXPECT_EQ(addOne(41), 42);
    // An absent, empty or null name gives null, and the handle stays usable.
    EXPECT_EQ(kvon::DynamicLib::GetSymbol(handle, "Oriv_PluginEntryPoint"), nullptr);
    EXPECT_EQ(kvon::DynamicLib::GetSymbol(handle, ""), nullptr);
    EXPECT_EQ(kvon::DynamicLib::GetSymbol(handle, nullptr), nullptr);
    kvon::DynamicLib::Unload(handle);

    // Loading again after the unload works.
    handle = kvon::DynamicLib::Load(dynamicLibTestModule());
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(kvon::DynamicLib::GetSymbol(handle, "oriv_test_add_one"), nullptr);
    kvon::DynamicLib::Unload(handle);
}

TEST(DynamicLib, ALibraryWithAnUnboundCallLoadsOnlyWhenCallsBindOnFirstCall)
{
    const std::wstring path = QString::fromUtf8(ORIV_TEST_DYNAMIC_LIB_UNBOUND).toStdWString();
    std::wstring error;
    // Default binding resolves calls while loading, so the undefined function makes the load fail
    // and the error names it.
    EXPECT_EQ(kvon::DynamicLib::Load(path, &error), nullptr);
    EXPECT_NE(error.find(L"oriv_test_nowhere_defined"), std::wstring::npos) << error;

    kvon::DynamicLib::Handle handle = kvon::DynamicLib::Load(path, nullptr, kvon::DynamicLib::Binding::OnFirstCall);
    ASSERT_NE(handle, nullptr);
    using AddTwo = int (*)(int);
    auto addTwo = reinterpret_cast<AddTwo>(kvon::DynamicLib::GetSymbol(handle, "oriv_test_add_two"));
    ASSERT_NE(addTwo, nullptr);
    // This function can run because it does not need the undefined one.
    EXPECT_EQ(addTwo(40), 42);
    kvon::DynamicLib::Unload(handle);
}

TEST(DynamicLib, ALibraryLoadedOwnFirstFindsItsOwnTreeBeforeWhatTheProgramLoadedForAll)
{
    // A library in the process's global scope defines what the modules' own
    // dependency defines too.
    QLibrary global(QString::fromUtf8(ORIV_TEST_SCOPE_GLOBAL));
    // On Unix this hint loads the library into the global scope, where libraries loaded later can
    // find its symbols. It must therefore come before the modules.
    global.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    ASSERT_TRUE(global.load()) << global.errorString().toStdString();

    using Ask = int (*)();
    // A failed load gives a null handle, for which GetSymbol returns null, so -1 marks failure
    // apart from the answers 1 and 2.
    const auto ask = [](const char* path, kvon::DynamicLib::Binding binding) {
        kvon::DynamicLib::Handle handle = kvon::DynamicLib::Load(QString::fromUtf8(path).toStdWString(), nullptr, binding);
        const auto function = reinterpret_cast<Ask>(kvon::DynamicLib::GetSymbol(handle, "oriv_test_scope_ask"));
        return function ? function() : -1;
    };
    EXPECT_EQ(ask(ORIV_TEST_SCOPE_FIRST, kvon::DynamicLib::Binding::OnFirstCall), 1) << "the program's first";
    // 2 comes from the module's own dependency. Where own-first lookup is not supported, the
    // global library's 1 is expected.
    EXPECT_EQ(ask(ORIV_TEST_SCOPE_SECOND, kvon::DynamicLib::Binding::OnFirstCallOwnFirst),
              kvon::DynamicLib::LooksInOwnTreeFirst() ? 2 : 1);
}

TEST(DynamicLib, WhatCannotLoadGivesNull)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.path() + QStringLiteral("/broken.orivplugin.so");
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is text, not a shared library\n");
    // Closing puts the text on disk before the loader reads it.
    file.close();

    EXPECT_EQ(kvon::DynamicLib::Load(notALibrary.toStdWString()), nullptr);
    EXPECT_EQ(kvon::DynamicLib::Load((dir.path() + QStringLiteral("/missing.orivplugin.so")).toStdWString()), nullptr);
    EXPECT_EQ(kvon::DynamicLib::Load(L""), nullptr);
    EXPECT_EQ(kvon::DynamicLib::GetSymbol(nullptr, "oriv_test_add_one"), nullptr);
    kvon::DynamicLib::Unload(nullptr);
}

} // namespace
