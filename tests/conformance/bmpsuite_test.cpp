// The public BMP corpus: every file its manifest marks `read` arrives
// pixel-identical to its reference PNG, every `refuse` file is refused at
// read start with one of the module's codes, and every `read-or-refuse`
// file ends cleanly (and, when delivered with a reference, equals it).
// Skips when the corpus is not beside the project.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/png_reference.h"
#include "support/read_runs.h"

namespace zqtest {
namespace {

const std::filesystem::path CORPUS = std::filesystem::path(ZQ_SHARED_DIR) / "bmpsuite";

struct ManifestRow {
    std::string file;      // relative to the corpus, e.g. g/pal8.bmp
    std::string expected;  // read, refuse or read-or-refuse
    std::string ref;       // PNG name in ref/, or "-"
    std::string note;
};

void PrintTo(const ManifestRow& row, std::ostream* out)
{
    *out << row.file << " (" << row.expected << ")";
}

std::vector<ManifestRow> loadManifest()
{
    std::vector<ManifestRow> rows;
    std::ifstream in(CORPUS / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        if (fields.size() < 9)
            continue;
        rows.push_back({fields[0], fields[7], fields[8], fields.size() > 9 ? fields[9] : ""});
    }
    return rows;
}

bool isModuleCode(int16_t result)
{
    return result == ERR_CANNOT_READ || result == ERR_BAD_PARAMS || result == ERR_READ || result == ERR_SEEK ||
           result == ERR_NO_MEMORY;
}

// Re-read at these cache sizes: every transfer a system call, a few bytes,
// the default.
constexpr size_t CORPUS_CACHE_SIZES[] = {0, 7, 65536};

class Corpus : public ::testing::TestWithParam<ManifestRow> {};

TEST(CorpusPresence, ManifestIsThere)
{
    if (!std::filesystem::exists(CORPUS / "MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus beside the project";
    EXPECT_FALSE(loadManifest().empty());
}

TEST_P(Corpus, FileMeetsItsExpectation)
{
    const ManifestRow& row = GetParam();
    SCOPED_TRACE(row.file + ": " + row.note);
    for (size_t cache : CORPUS_CACHE_SIZES) {
        SCOPED_TRACE(::testing::Message() << "cache " << cache);
        ReadRun run = readPath(CORPUS / row.file, cache);
        EXPECT_EQ(run.problem, "");
        bool delivered = run.report.result == RESULT_OK;

        if (row.expected == "read") {
            ASSERT_TRUE(delivered) << "result " << run.report.result << " at selector " << run.report.failedSelector;
        } else if (row.expected == "refuse") {
            EXPECT_FALSE(delivered);
            EXPECT_EQ(run.report.failedSelector, SEL_READ_START);
            // Every refusal the manifest lists is one of a file the module
            // does not read, none a failure of the file or of memory.
            EXPECT_EQ(run.report.result, ERR_CANNOT_READ);
            EXPECT_EQ(run.report.continueCalls, 0);
        } else {
            ASSERT_EQ(row.expected, "read-or-refuse");
            if (!delivered) {
                EXPECT_TRUE(isModuleCode(run.report.result)) << run.report.result;
            }
        }

        if (delivered) {
            ASSERT_GT(run.rowsPerChunk, 0);
            EXPECT_EQ(run.report.deliveringCalls, chunksFor(run.image.height, run.rowsPerChunk));
            EXPECT_EQ(run.report.continueCalls, run.report.deliveringCalls + 1);
        }
        if (delivered && row.ref != "-") {
            RgbPicture expected = loadPngAsRgb(CORPUS / "ref" / row.ref);
            EXPECT_EQ(firstDifference(renderRgb(run.image), expected), "");
        }
    }
}

std::string testNameOf(const ::testing::TestParamInfo<ManifestRow>& info)
{
    std::string name;
    for (char c : info.param.file)
        name += std::isalnum((unsigned char)c) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, Corpus, ::testing::ValuesIn(loadManifest()), testNameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Corpus);

}  // namespace
}  // namespace zqtest
