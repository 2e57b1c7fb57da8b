// ENTRYPOINT1: record creation, dispatch, result handling and the trivial
// handlers, driven the way a host drives them.
#include <cstring>

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace zqtest {
namespace {

// Chosen to differ from RESULT_OK, so a result that still holds it shows that nothing was written
// there.
constexpr int16_t UNTOUCHED = 0x7777;  // what TestHost::call puts in resultOut

// With a null instance, SEL_ABOUT must return without asking for a handle and without writing the
// result. ENTRYPOINT1 is called directly because the block is an AboutParams, so the services have
// to be made active by hand first.
TEST(EntryPoint, AboutWithoutRecordCreatesNothing)
{
    TestHost host;
    AboutParams about{host.platformWindow};
    int16_t result = UNTOUCHED;
    zq::ActiveServices scope(host.services);
    ENTRYPOINT1(SEL_ABOUT, &about, &host.document.instance, &result);
    EXPECT_EQ(host.services.newHandleCalls, 0);
    EXPECT_EQ(host.document.instance, nullptr);
    EXPECT_EQ(result, UNTOUCHED);
}

TEST(EntryPoint, AboutWithRecordReportsZeroAndTakesTheBlock)
{
    TestHost host;
    // This call creates the record that SEL_ABOUT then finds. The single newHandle call counted at
    // the end is this one.
    ASSERT_EQ(host.call(SEL_READ_PREPARE), RESULT_OK);
    AboutParams about{host.platformWindow};
    int16_t result = UNTOUCHED;
    zq::ActiveServices scope(host.services);
    ENTRYPOINT1(SEL_ABOUT, &about, &host.document.instance, &result);
    EXPECT_EQ(result, RESULT_OK);
    // The pointers are compared as void* because params is declared for another block type than
    // AboutParams. The entry point stores whatever block it was given.
    EXPECT_EQ(static_cast<void*>(host.state()->params), static_cast<void*>(&about));
    EXPECT_EQ(host.services.newHandleCalls, 1);
}

TEST(EntryPoint, FirstCallCreatesAZeroedRecord)
{
    TestHost host;
    host.params.bufferReserve = 1234;
    EXPECT_EQ(host.call(SEL_READ_PREPARE), RESULT_OK);
    ASSERT_EQ(host.services.newHandleCalls, 1);
    EXPECT_EQ(host.services.newHandleSizes[0], (int32_t)sizeof(InstanceState));
    ASSERT_NE(host.document.instance, nullptr);
    // The reserve going from 1234 to 0 proves that the handler ran in the same call that created
    // the record.
    EXPECT_EQ(host.params.bufferReserve, 0);

    // The host's block was filled with junk; everything but params is zero.
    InstanceState expected;
    // memset also zeroes the padding bytes, which memcmp compares along with the fields.
    std::memset(&expected, 0, sizeof expected);
    expected.params = &host.params;
    EXPECT_EQ(std::memcmp(host.state(), &expected, sizeof expected), 0);
}

TEST(EntryPoint, LaterCallsFindTheSameRecord)
{
    TestHost host;
    host.call(SEL_READ_PREPARE);
    HostHandle first = host.document.instance;
    // A marker in the record: a record created anew would be zeroed, so 42 surviving shows that
    // the contents were kept as well as the handle.
    host.state()->rowsDone = 42;
    host.call(SEL_OPTIONS_CONTINUE);
    EXPECT_EQ(host.document.instance, first);
    EXPECT_EQ(host.state()->rowsDone, 42);
    EXPECT_EQ(host.services.newHandleCalls, 1);
}

TEST(EntryPoint, FailedAllocationReportsNoMemoryAndRetriesNextCall)
{
    TestHost host;
    // Calls are counted from 0, so only the first newHandle fails. The second SEL_READ_PREPARE
    // makes call 1, which succeeds, and the count ends at 2.
    host.services.faults.failNewHandleAt = 0;
    host.params.bufferReserve = 99;
    EXPECT_EQ(host.call(SEL_READ_PREPARE), ERR_NO_MEMORY);
    // The code arrives through the result while the return value stays 0. A bad selector differs:
    // there both carry the code.
    EXPECT_EQ(host.lastReturn, 0);
    EXPECT_EQ(host.document.instance, nullptr);
    EXPECT_EQ(host.params.bufferReserve, 99) << "no handler may run";

    EXPECT_EQ(host.call(SEL_READ_PREPARE), RESULT_OK);
    EXPECT_EQ(host.services.newHandleCalls, 2);
    EXPECT_NE(host.document.instance, nullptr);
    EXPECT_EQ(host.params.bufferReserve, 0);
}

TEST(EntryPoint, SelectorsOutsideTheTableAreBadParams)
{
    // Both ends of the int16_t range are here. The negative values matter because a check of the
    // upper bound alone would let them index in front of the table.
    const int16_t selectors[] = {17, -1, 0x7FFF, -32768, 100};
    for (int16_t selector : selectors) {
        SCOPED_TRACE(selector);
        // A new host for each selector, so the bad call is also the first one and has to create
        // the record itself.
        TestHost host;
        EXPECT_EQ(host.call(selector), ERR_BAD_PARAMS);
        EXPECT_EQ(host.lastReturn, ERR_BAD_PARAMS);
        ASSERT_NE(host.state(), nullptr) << "the record is created all the same";
        EXPECT_EQ(host.state()->result, ERR_BAD_PARAMS);
    }
}

// The first call leaves ERR_BAD_PARAMS in the record. SEL_OPTIONS_FINISH sets no result of its
// own, so RESULT_OK can only come back if the entry point resets the stored value before dispatch.
TEST(EntryPoint, ResultIsClearedAtEveryCall)
{
    TestHost host;
    EXPECT_EQ(host.call(17), ERR_BAD_PARAMS);
    EXPECT_EQ(host.call(SEL_OPTIONS_FINISH), RESULT_OK);
    EXPECT_EQ(host.lastReturn, RESULT_OK);
}

struct PrepareCase {
    const char* name;
    int16_t selector;
    bool clearsPixelData;
};

TEST(EntryPoint, PrepareHandlersClearTheReserve)
{
    const PrepareCase cases[] = {
        {"read prepare leaves pixelData", SEL_READ_PREPARE, false},
        {"options prepare leaves pixelData", SEL_OPTIONS_PREPARE, false},
        {"estimate prepare clears pixelData", SEL_ESTIMATE_PREPARE, true},
        {"write prepare clears pixelData", SEL_WRITE_PREPARE, true},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        // Only its address is used, as a non-null pointer to recognise afterwards.
        uint8_t somewhere = 0;
        host.params.pixelData = &somewhere;
        host.params.bufferReserve = -5;
        EXPECT_EQ(host.call(c.selector), RESULT_OK);
        EXPECT_EQ(host.params.bufferReserve, 0);
        EXPECT_EQ(host.params.pixelData, c.clearsPixelData ? nullptr : &somewhere);
    }
}

TEST(EntryPoint, OptionsContinueAndFinishChangeNothing)
{
    for (int16_t selector : {SEL_OPTIONS_CONTINUE, SEL_OPTIONS_FINISH}) {
        SCOPED_TRACE(selector);
        TestHost host;
        // Creates the record and clears the reserve before the snapshots are taken. The 7 is
        // stored after it, so a handler that cleared the reserve like the prepare handlers would
        // show up in the comparison.
        host.call(SEL_READ_PREPARE);
        host.params.bufferReserve = 7;
        FormatParams before = host.params;
        InstanceState stateBefore = *host.state();
        EXPECT_EQ(host.call(selector), RESULT_OK);
        EXPECT_EQ(std::memcmp(&before, &host.params, sizeof before), 0);
        EXPECT_EQ(std::memcmp(&stateBefore, host.state(), sizeof stateBefore), 0);
    }
}

}  // namespace
}  // namespace zqtest
