// The command boundary: whatever a body throws reaches the handler as a Failure with
// its text; a body that runs through reports success.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Boundary.h"
#include "support/UpperVectorState.h"

namespace {

struct Case {
    const char* name;
    std::function<void()> body;
    const char* text;  // nullptr: no failure
    varnel::Failure::Kind kind;
};

TEST(BoundaryTest, EveryExceptionBecomesAFailureWithItsText) {
    using Kind = varnel::Failure::Kind;
    const Case cases[] = {
        {"runs through", [] {}, nullptr, Kind::Fatal},
        {"failure", [] { throw varnel::Failure("Not enough memory"); }, "Not enough memory", Kind::Fatal},
        {"file format", [] { throw varnel::Failure("Unexpected file format.", Kind::FileFormat); },
         "Unexpected file format.", Kind::FileFormat},
        {"allocation", [] { throw std::bad_alloc(); }, "Bad Memory Allocation", Kind::Fatal},
        {"library", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); },
         nullptr, Kind::Fatal},
    };
    for (const Case& c : cases) {
        int calls = 0;
        std::string text;
        Kind kind = Kind::Fatal;
        const bool done = varnel::Guarded(c.body, [&](const varnel::Failure& failure) {
            ++calls;
            text = failure.what();
            kind = failure.kind();
        });
        if (std::string(c.name) == "runs through") {
            EXPECT_TRUE(done);
            EXPECT_EQ(calls, 0);
            continue;
        }
        EXPECT_FALSE(done) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        if (c.text) EXPECT_EQ(text, c.text) << c.name;
        else EXPECT_NE(text.find("thread"), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

// A usage error of the command line is not a failure: it passes through to its own
// handler.
TEST(BoundaryTest, NonLibraryExceptionsPassThrough) {
    struct Usage {};
    bool failed = false;
    EXPECT_THROW(varnel::Guarded([] { throw Usage{}; }, [&](const varnel::Failure&) { failed = true; }), Usage);
    EXPECT_FALSE(failed);
}

}  // namespace

// A body starts with the upper vector state clear, whatever the caller left in it
// (the workbench's toolkit leaves it set after painting; the engine's SSE code then
// runs several times slower).
TEST(BoundaryTest, BodyStartsWithTheUpperVectorStateClear) {
    if (!vectorstate::Readable()) GTEST_SKIP() << "the processor does not report the upper vector state";
    vectorstate::SetUpperInUse();
    ASSERT_TRUE(vectorstate::UpperInUse());
    bool inUse = true;
    EXPECT_TRUE(varnel::Guarded([&] { inUse = vectorstate::UpperInUse(); }, [](const varnel::Failure&) {}));
    EXPECT_FALSE(inUse);
}
