// The files and save layouts the fault-injection tests sweep: every header
// kind, depth and compression, RLE streams with deltas and an early end of
// bitmap, a top-down file, and images for every layout the save plans.
#ifndef TESTS_FAULTS_FAULT_CASES_H
#define TESTS_FAULTS_FAULT_CASES_H

#include <string>
#include <vector>

#include "images/image.h"
#include "support/bytes.h"

namespace zqtest {

struct FaultFile {
    std::string name;
    Bytes bytes;
};

std::vector<FaultFile> faultFiles();

struct SaveLayout {
    std::string name;
    zq::Image image;
    bool os2;
    uint16_t bitCount;     // as the options dialog would store it
    uint32_t compression;  // 0, or non-zero for RLE
};

std::vector<SaveLayout> saveLayouts();

}  // namespace zqtest

#endif  // TESTS_FAULTS_FAULT_CASES_H
