// Every signal operation refuses a record it cannot read as a PCM signal, with one
// message, and leaves no result (not even a stale one).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/SignalCheck.h"
#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"
#include "support/TreeDocument.h"

using namespace varnel;

namespace {

// One row of the table both tests walk through. run fixes an operation's arguments, so only the
// record varies between calls.
struct Operation {
    const char* name;
    std::function<void(CVarnel&)> run;
    bool needsSamples;  // refuses a signal of zero samples
};

std::vector<Operation> Operations() {
    // SmoothLevel and SmoothFFT take the same arguments, so one wrapper serves both through a
    // pointer to member. The two counters live only for the call and their values are dropped.
    auto counters = [](auto member) {
        return [member](CVarnel& r) {
            std::uint32_t c1 = 0, c2 = 0;
            (r.*member)(0.5, &c1, &c2, 0);
        };
    };
    return {
        {"SmoothLevel", counters(&CVarnel::SmoothLevel), true},
        {"SmoothFFT", counters(&CVarnel::SmoothFFT), true},
        {"Spectrum", [](CVarnel& r) { std::uint32_t c1 = 0, c2 = 0; r.Spectrum(0.5, &c1, &c2); }, true},
        {"Resample2n", [](CVarnel& r) { r.Resample2n(); }, true},
        {"Histogram", [](CVarnel& r) { r.Histogram(1, 0); }, false},
        {"Histogram of differences, log", [](CVarnel& r) { r.Histogram(0, 1); }, false},
        {"ChannelCorrelation", [](CVarnel& r) { r.ChannelCorrelation(1); }, true},
    };
}

// A record holding a tree document, as adoption leaves it.
void LoadTree(CVarnel& record) {
    std::vector<std::uint8_t> leaves(4 * sizeof(TreeNode));
    for (int i = 0; i < 4; ++i) {
        TreeNode leaf{};
        // Value initialisation leaves the children at 0, so each is set to -1 by hand to make the
        // node a leaf.
        leaf.child[0] = leaf.child[1] = leaf.child[2] = -1;
        StoreNode(leaves.data(), static_cast<std::uint64_t>(i), leaf);
    }
    const auto bytes = static_cast<std::uint32_t>(leaves.size());
    HeapBlock tree = testfx::TreeDocument(2, varnel::MakeTreeHead(TREE_FULL, 0, 0, 2, 2, 2, 2, bytes), leaves);
    // A failed ASSERT returns from this helper only; the calling test carries on with whatever the
    // record then holds.
    ASSERT_TRUE(record.AdoptResult(tree));
}

}  // namespace

TEST(SignalOperations, RefuseRecordsWithoutASignal) {
    signalfx::Services services;
    struct Kind {
        const char* name;
        std::function<void(CVarnel&)> load;
        const char* message;
    };
    // Six bytes are exactly one stereo frame of 24 bits (2 x 3), so that case is refused for its
    // width and not for a short buffer. The last case puts the same bytes under a header that
    // claims 4000.
    const std::vector<std::uint8_t> six(6, 100);
    const Kind kinds[] = {
        {"empty document", [](CVarnel&) {}, kNoSignal},
        {"tree document", LoadTree, kNoSignal},
        {"24-bit signal", [&](CVarnel& r) { pcmfx::Load(r, 2, 24, six.data(), six.size()); }, kUnsupportedSignal},
        {"header claiming more samples than the buffer holds",
         [&](CVarnel& r) { pcmfx::Load(r, 2, 16, six.data(), six.size(), 4000); }, kNoSignal},
    };
    for (const Kind& kind : kinds)
        for (const Operation& op : Operations()) {
            CVarnel record;
            kind.load(record);
            // Plants a stale result, so an operation that refuses without clearing pvdData is
            // caught below.
            record.pvdData = HeapBlock::allocate(64, "test");
            // Drops anything reported while loading, so the count below belongs to the operation
            // alone.
            services.messages.clear();
            op.run(record);
            EXPECT_FALSE(record.pvdData) << op.name << " on " << kind.name;
            // This has to be an ASSERT, because the next line reads the first message.
            ASSERT_EQ(services.messages.shown().size(), 1u) << op.name << " on " << kind.name;
            EXPECT_EQ(services.messages.shown()[0], kind.message) << op.name << " on " << kind.name;
        }
}

TEST(SignalOperations, SignalWithoutSamples) {
    signalfx::Services services;
    for (const Operation& op : Operations()) {
        CVarnel record;
        pcmfx::Load16(record, {}, 2);
        services.messages.clear();
        op.run(record);
        if (op.needsSamples) {
            EXPECT_FALSE(record.pvdData) << op.name;
            ASSERT_EQ(services.messages.shown().size(), 1u) << op.name;
            EXPECT_EQ(services.messages.shown()[0], kNoSamples) << op.name;
        } else {
            // The histogram of nothing: every bin empty.
            ASSERT_TRUE(record.pvdData) << op.name;
            EXPECT_TRUE(services.messages.shown().empty()) << op.name;
            // The size does not shrink with the signal: 44 + 2 x 2048 x 8 = 32812 bytes even with
            // no samples.
            EXPECT_EQ(record.pvdData.size(), 44u + 2 * 2048 * 8) << op.name;
        }
    }
}
