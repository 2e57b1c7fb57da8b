// Finding modules: the default folder, --module-dir and ZQHOST_MODULE_PATH,
// files that are not modules, and the clear error when none is found; the
// modules and about commands.
#include <gtest/gtest.h>

#include "cli/zqhost_process.h"
#include "support/temp_files.h"

namespace clitest {
namespace {

// The module in the folder ZQ_MODULE_DIR names; the tests expect it in the default listing and
// copy it into folders of their own.
const std::filesystem::path MODULE_FILE = std::filesystem::path(ZQ_MODULE_DIR) / "BMPZQ.ZQI";

// Takes the variable out of the child's environment, so a value set in the shell that runs the
// tests cannot change where modules are sought.
RunOptions withoutModulePath()
{
    RunOptions options;
    options.unsetEnvironment.push_back("ZQHOST_MODULE_PATH");
    return options;
}

TEST(Modules, TheDefaultFolderHoldsTheBmpModule)
{
    RunResult result = runZqhost({"modules"}, withoutModulePath());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("BMP"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(".bmp .rle"), std::string::npos) << result.out;
    // The full path shows which file was listed, not just that some BMP module was.
    EXPECT_NE(result.out.find(MODULE_FILE.string()), std::string::npos) << result.out;
}

TEST(Modules, OtherFilesInTheFolderAreSkipped)
{
    zqtest::TempDir dir;
    dir.write("README", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'u', 'l', 'e'});
    // Has a module's extension but no bytes; the listing must still succeed with it in the folder.
    dir.write("empty.zqi", {});
    std::filesystem::copy_file(MODULE_FILE, dir.file("BMPZQ.ZQI"));
    RunResult result = runZqhost({"modules", "--module-dir", dir.path().string()}, withoutModulePath());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(dir.file("BMPZQ.ZQI").string()), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("README"), std::string::npos) << result.out;
}

// Runs one command per row, each with its own arguments and variable. The failure texts name the
// folder searched and, where a row checks it, the setting that folder came from. The two folders
// are declared first so that they outlast the runs.
TEST(Modules, WhereToLookAndTheErrorWhenNothingIsThere)
{
    zqtest::TempDir empty;
    zqtest::TempDir withModule;
    std::filesystem::copy_file(MODULE_FILE, withModule.file("BMPZQ.ZQI"));
    // Folders in the variable are separated by colons; the search must go on past the empty first
    // one.
    std::string emptyThenModule = empty.path().string() + ":" + withModule.path().string();
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<std::string> modulePath;  // ZQHOST_MODULE_PATH; unset when null
        int status;
        std::string expected;                   // in stdout on success, in stderr on failure
    };
    // The last row names files this test never creates, and still the missing module is the error
    // expected.
    const Case cases[] = {
        {"--module-dir of an empty folder", {"modules", "--module-dir", empty.path().string()}, std::nullopt, 1,
         "no format module found in " + empty.path().string() + " (--module-dir)"},
        {"the variable, its first folder empty", {"modules"}, emptyThenModule, 0,
         withModule.file("BMPZQ.ZQI").string()},
        {"the variable naming an empty folder", {"modules"}, empty.path().string(), 1,
         "no format module found in " + empty.path().string() + " (ZQHOST_MODULE_PATH)"},
        {"--module-dir wins over the variable", {"modules", "--module-dir", withModule.path().string()},
         empty.path().string(), 0, withModule.file("BMPZQ.ZQI").string()},
        {"convert without modules", {"convert", "--module-dir", empty.path().string(), "a.bmp", "b.png"},
         std::nullopt, 1, "no format module found in " + empty.path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options = withoutModulePath();
        if (c.modulePath) {
            // The name must not stay in the unset list while it is also being given a value.
            options.unsetEnvironment.clear();
            options.environment["ZQHOST_MODULE_PATH"] = *c.modulePath;
        }
        RunResult result = runZqhost(c.arguments, options);
        EXPECT_EQ(result.status, c.status) << result.err;
        const std::string& where = c.status == 0 ? result.out : result.err;
        EXPECT_NE(where.find(c.expected), std::string::npos) << where;
    }
}

TEST(About, PrintsWhatTheAboutBoxShows)
{
    RunResult result = runZqhost({"about"}, withoutModulePath());
    ASSERT_EQ(result.status, 0) << result.err;
    // The newline in each text pins the end of its line, so 2.5 must not be followed by more
    // digits. The order of the lines is not checked.
    for (const char* line : {"Windows Bitmap File Format\n", "2.5\n",
                             "A plug-in image format module that reads and writes\n",
                             "Windows BMP and RLE formats.\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace clitest
