// Where the host looks for modules and what it makes of the files there.
#include <gtest/gtest.h>

#include "modules/module_catalog.h"
#include "support/temp_files.h"

namespace {

// ZQ_MODULE_DIR comes from the build, so BMPZQ.ZQI must already stand in that folder when the
// catalog test below copies it.
const std::filesystem::path MODULE_FILE = std::filesystem::path(ZQ_MODULE_DIR) / "BMPZQ.ZQI";

TEST(ModuleSearch, FlagThenVariableThenDefault)
{
    // Both sources are given here, and the flag's folder comes back alone: the variable's folder
    // is not added behind it.
    auto flag = zq::moduleSearchFor(std::string("/from/flag"), "/from/variable");
    EXPECT_EQ(flag.folders, (std::vector<std::string>{"/from/flag"}));
    EXPECT_EQ(flag.origin, "--module-dir");

    // Split at the colons, this gives four pieces, of which the second and fourth are empty; they
    // are dropped and the order of the others is kept.
    auto variable = zq::moduleSearchFor(std::nullopt, "/one::/two:");
    EXPECT_EQ(variable.folders, (std::vector<std::string>{"/one", "/two"}));
    EXPECT_EQ(variable.origin, "ZQHOST_MODULE_PATH");

    // An empty variable counts as unset.
    for (const char* unset : {(const char*)nullptr, ""}) {
        auto fallback = zq::moduleSearchFor(std::nullopt, unset);
        EXPECT_EQ(fallback.origin, "the default folder");
        ASSERT_FALSE(fallback.folders.empty());
    }
}

TEST(ModuleSearch, TheDefaultIsTheFolderTheBuildPutTheModuleIn)
{
    auto search = zq::moduleSearchFor(std::nullopt, nullptr);
    ASSERT_FALSE(search.folders.empty());
    EXPECT_EQ(std::filesystem::path(search.folders.front()), std::filesystem::path(ZQ_MODULE_DIR));
}

TEST(ModuleCatalog, LoadsModulesAndSaysWhyOtherFilesAreNot)
{
    zqtest::TempDir dir;
    dir.write("notes.txt", {'h', 'i'});
    std::filesystem::copy_file(MODULE_FILE, dir.file("BMPZQ.ZQI"));
    // The subfolder must show up neither as a module nor among the skipped files, which the two
    // counts of one below confirm.
    std::filesystem::create_directory(dir.file("sub"));
    zq::ModuleCatalog catalog = zq::ModuleCatalog::scan({{dir.path().string()}, "--module-dir"});

    ASSERT_EQ(catalog.modules().size(), 1u);
    const zq::FormatModule& module = *catalog.modules().front();
    EXPECT_EQ(module.info().formatName, "BMP");
    EXPECT_NE(module.entry(), nullptr);
    // Lookup goes by file kind and not by format name, so rle finds the module named BMP.
    // Comparing addresses shows that it is the catalog's own object.
    EXPECT_EQ(catalog.forExtension("rle"), &module);
    EXPECT_EQ(catalog.forExtension("png"), nullptr);
    ASSERT_EQ(catalog.skipped().size(), 1u);
    EXPECT_NE(catalog.skipped().front().find("notes.txt: "), std::string::npos);
    EXPECT_EQ(catalog.whereLooked(), "in " + dir.path().string() + " (--module-dir)");
}

TEST(ModuleCatalog, AMissingFolderGivesNoModules)
{
    // A folder that is not there must not make the scan throw, and the catalog still remembers it
    // for its messages.
    zq::ModuleCatalog catalog = zq::ModuleCatalog::scan({{"/nonexistent/folder"}, "ZQHOST_MODULE_PATH"});
    EXPECT_TRUE(catalog.modules().empty());
    EXPECT_EQ(catalog.whereLooked(), "in /nonexistent/folder (ZQHOST_MODULE_PATH)");
}

}  // namespace
