/*
 * Plays the host for the module, either one ENTRYPOINT1 call at a time through params or as whole
 * read and save sequences. Both ways share services and document, so the instance and the
 * FormatInfo made by one call are there for the next. After a test, clean() turns the services'
 * accounting into an assertion result.
 */
#include "support/test_host.h"

#include <cstring>

namespace zqtest {

TestHost::TestHost()
{
    services.attach(params);
    params.acceptedModes = zq::ACCEPT_ALL_MODES;
    params.platform = &platformWindow;
    // Answers are used up from the front: a script of 0, 1 gives 0, then 1, then 0 for good. The
    // lambda holds this, so the host must stay where it was built.
    services.cancelAnswer = [this]() -> int16_t {
        if (cancelAnswers_.empty())
            return 0;
        int16_t answer = cancelAnswers_.front();
        cancelAnswers_.pop_front();
        return answer;
    };
}

TestHost::~TestHost() = default;

int16_t TestHost::call(int16_t selector)
{
    // The document owns the handle between calls. It is copied into the block before the call and
    // back afterwards, so a handle the module creates or replaces is kept.
    params.formatInfo = document.formatInfo;
    zq::ActiveServices scope(services);
    int16_t result = 0x7777;  // shows whether the module wrote resultOut
    lastReturn = ENTRYPOINT1(selector, &params, &document.instance, &result);
    document.formatInfo = params.formatInfo;
    return result;
}

void TestHost::scriptCancel(std::deque<int16_t> answers)
{
    cancelAnswers_ = std::move(answers);
}

InstanceState* TestHost::state() const
{
    return document.instance ? static_cast<InstanceState*>(*document.instance) : nullptr;
}

FormatInfo* TestHost::info() const
{
    return document.formatInfo ? static_cast<FormatInfo*>(*document.formatInfo) : nullptr;
}

FormatInfo* TestHost::makeFormatInfo()
{
    // An existing FormatInfo is returned with its contents untouched; only a new one is zeroed.
    if (!document.formatInfo) {
        zq::ActiveServices scope(services);
        document.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        std::memset(*document.formatInfo, 0, sizeof(FormatInfo));
    }
    params.formatInfo = document.formatInfo;
    return info();
}

zq::ReadReport TestHost::read(int16_t file, zq::Image& image, uint16_t acceptedModes)
{
    zq::SequenceSettings settings;
    settings.acceptedModes = acceptedModes;
    settings.platform = &platformWindow;
    return zq::readImage(ENTRYPOINT1, services, document, file, image, settings);
}

zq::SaveReport TestHost::save(int16_t file, const zq::Image& image, bool runOptions)
{
    zq::SequenceSettings settings;
    settings.platform = &platformWindow;
    return zq::saveImage(ENTRYPOINT1, services, document, file, image, runOptions, settings);
}

::testing::AssertionResult TestHost::clean() const
{
    // Leftover buffers are reported ahead of misuse, and only the first violation is quoted.
    if (services.buffersOutstanding() != 0)
        return ::testing::AssertionFailure() << services.buffersOutstanding() << " buffers left allocated";
    if (!services.violations().empty())
        return ::testing::AssertionFailure() << "service misuse: " << services.violations().front();
    return ::testing::AssertionSuccess();
}

}  // namespace zqtest
