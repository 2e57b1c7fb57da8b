// The in-process test host: drives the statically linked module through
// ENTRYPOINT1 the way a host does, with the host library's accounted
// services and the hooks tests need (failing newHandle or allocateBuffer,
// scripted checkCancel answers, recorded progress).
#ifndef TESTS_SUPPORT_TEST_HOST_H
#define TESTS_SUPPORT_TEST_HOST_H

#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "bmp/format_info.h"
#include "entry/exports.h"
#include "entry/instance_state.h"
#include "sequences/host_services.h"
#include "images/image.h"
#include "sequences/sequences.h"

namespace zqtest {

class TestHost {
public:
    TestHost();
    ~TestHost();

    zq::HostServices services;
    FormatParams params{};      // the block of single calls made with call()
    zq::Document document;      // instance slot and FormatInfo handle
    int16_t lastReturn = 0;     // ENTRYPOINT1's own return value of the last call()
    HWND platformWindow = nullptr;  // what params.platform points to: the parent of dialogs

    // One ENTRYPOINT1 call with params; returns the result written to resultOut.
    int16_t call(int16_t selector);

    // checkCancel answers in turn; 0 once they run out.
    void scriptCancel(std::deque<int16_t> answers);

    InstanceState* state() const;   // null before the record exists
    FormatInfo* info() const;       // null before the record exists
    // Creates a zeroed FormatInfo through newHandle, as a read would have.
    FormatInfo* makeFormatInfo();

    // Whole sequences on a fresh block, keeping this host's document.
    zq::ReadReport read(int16_t file, zq::Image& image, uint16_t acceptedModes = zq::ACCEPT_ALL_MODES);
    zq::SaveReport save(int16_t file, const zq::Image& image, bool runOptions = false);

    // No buffer left allocated or locked and no misuse of the services.
    ::testing::AssertionResult clean() const;

private:
    std::deque<int16_t> cancelAnswers_;
};

}  // namespace zqtest

#endif  // TESTS_SUPPORT_TEST_HOST_H
