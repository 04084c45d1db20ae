// The exact channel correlation with its transforms and loops spread over helper
// threads gives the doubles of the run on one thread, byte for byte: with helpers that
// run every piece on a thread of its own, last first, and with the command's helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "analysis/CommandHelpers.h"
#include "dsp/ChannelCorrelation.h"

using namespace varnel;

namespace {

class ScatteringHelpers final : public ConvolutionHelpers {
public:
    void spread(std::size_t count, const std::function<void(std::size_t)>& part) override {
        std::vector<std::thread> threads;
        for (std::size_t i = count; i-- > 0;) threads.emplace_back([&, i] { part(i); });
        for (std::thread& t : threads) t.join();
        parts += count;
    }
    std::size_t parts = 0;
};

TEST(SpreadCorrelation, PiecesOnOtherThreadsGiveTheSameDoubles) {
    struct Case {
        std::uint16_t bits;
        std::uint32_t n;
    };
    for (const Case c : {Case{16, 50000}, Case{16, 1u << 15}, Case{8, 30001}, Case{16, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.bits << "-bit, n = " << c.n);
        std::mt19937 random(c.n);
        std::vector<std::uint8_t> payload(2 * std::size_t{c.n} * (c.bits / 8));
        for (auto& b : payload) b = static_cast<std::uint8_t>(random());
        std::vector<double> alone(c.n);
        CorrelationSums(payload.data(), c.bits, c.n, alone.data());

        ScatteringHelpers scattering;
        CommandHelpers command(3);
        for (ConvolutionHelpers* helpers : {static_cast<ConvolutionHelpers*>(&scattering),
                                            static_cast<ConvolutionHelpers*>(&command)}) {
            std::vector<double> spread(c.n);
            {
                const ScopedConvolutionHelpers scope(helpers);
                CorrelationSums(payload.data(), c.bits, c.n, spread.data());
            }
            ASSERT_EQ(std::memcmp(alone.data(), spread.data(), c.n * sizeof(double)), 0);
        }
        EXPECT_GT(scattering.parts, 0u);
    }
}

}  // namespace
