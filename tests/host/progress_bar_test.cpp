// The progress line fits the terminal and shows the share of rows done.
#include <gtest/gtest.h>

#include "terminal/progress_bar.h"

namespace {

TEST(ProgressBar, TheLineFitsAndCounts)
{
    struct Case {
        const char* label;
        int32_t done, total;
        int columns;
        const char* contains;
    };
    const Case cases[] = {
        {"writing out.bmp", 0, 100, 80, " 0%"},
        {"writing out.bmp", 50, 100, 80, "[####################-"},
        {"writing out.bmp", 100, 100, 80, "] 100%"},
        {"writing out.bmp", 250, 100, 80, "100%"},  // never past the end
        {"writing out.bmp", 1, 0, 80, "100%"},      // an image without rows
        {"a very long label that does not fit on a narrow terminal at all", 3, 4, 30, "75%"},
    };
    for (const Case& c : cases) {
        std::string line = zq::ProgressBar::render(c.label, c.done, c.total, c.columns);
        EXPECT_LT((int)line.size(), c.columns) << line;
        EXPECT_NE(line.find(c.contains), std::string::npos) << line;
    }
}

}  // namespace
