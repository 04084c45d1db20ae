// The operation table: its invariants, the refusals it words for every front end, and
// runs through it giving what the record's own operations give.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/SignalFixtures.h"
#include "analysis/IntervalRule.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "ops/Operation.h"
#include "ops/Parameters.h"

namespace {

using varnel::ops::Operation;
using varnel::ops::Parameter;
using varnel::ops::Refusal;
using varnel::ops::Type;
using varnel::ops::Values;

TEST(OperationTable, NamesParametersAndCommandsAreConsistent) {
    // These sets live across the whole table, so a name, menu text or command number may occur
    // once among all operations. Parameter names need to be unique only within their operation and
    // get a new set each time.
    std::set<std::string> names, commandTexts;
    std::set<int> ids;
    for (const Operation& op : varnel::ops::Operations()) {
        SCOPED_TRACE(op.name);
        EXPECT_TRUE(names.insert(op.name).second) << "two operations named " << op.name;
        EXPECT_NE(*op.summary, '\0');
        ASSERT_NE(op.apply, nullptr);
        std::set<std::string> parameterNames;
        for (const Parameter& p : op.parameters) {
            SCOPED_TRACE(p.name);
            EXPECT_TRUE(parameterNames.insert(p.name).second);
            EXPECT_NE(*p.help, '\0');
            // The check works both ways: a flag must have no value placeholder, and a parameter of
            // another type must have one.
            EXPECT_EQ(p.type == Type::Flag, *p.value == '\0') << "a flag alone takes no value";
            // A required parameter has no default to test against its range; it needs the words
            // shown when it is left out instead.
            if (p.required) {
                EXPECT_NE(*p.missing, '\0');
                continue;
            }
            if (p.type == Type::Choice) continue;
            // A default outside its own range could get an operation refused although the user
            // entered nothing.
            EXPECT_LE(p.low, p.defaultValue);
            EXPECT_GE(p.high, p.defaultValue);
            if (p.type == Type::Entry) {
                // Entries come in two ranges, unsigned 32-bit and signed 16-bit. They match the
                // two wordings tested further down, "a positive integer" and "an integer".
                EXPECT_TRUE((p.low == 0 && p.high == 4294967295.0) || (p.low == -32768 && p.high == 32767));
            }
        }
        // The workbench reaches every operation: by a menu command, or the level
        // extraction by a double-click on a tree's level row; numbers it shows in views
        // of their own.
        const bool numbers = op.result == varnel::ops::ResultKind::Numbers;
        EXPECT_TRUE(!op.menu.empty() || op.form == varnel::ops::Form::LevelRow || numbers);
        // Numbers are laid out along named axes, the coordinates along those axes.
        EXPECT_EQ(numbers, !op.numbers.axes.empty());
        if (numbers) {
            EXPECT_NE(*op.numbers.what, '\0');
            EXPECT_NE(*op.numbers.values, '\0');
            EXPECT_TRUE(op.menu.empty());
        }
        // A coordinate refers to its axis by index, so an operation without axes can have no
        // coordinates.
        for (const auto& coordinate : op.numbers.coordinates) EXPECT_LT(coordinate.axis, op.numbers.axes.size());
        for (const auto& command : op.menu) {
            EXPECT_TRUE(ids.insert(command.id).second) << "command number " << command.id << " twice";
            // The ampersand only marks a menu's shortcut letter. It is removed before comparing,
            // since "&Smooth" and "S&mooth" would look the same to the user.
            std::string text;
            for (const char* c = command.text; *c; ++c)
                if (*c != '&') text += *c;
            EXPECT_TRUE(commandTexts.insert(text).second);
            EXPECT_TRUE(std::string(command.popup) == "Edit" || std::string(command.popup) == "Test");
            // A preset addresses parameters by name, so a misspelt one has to be caught here.
            for (const auto& [name, value] : command.preset.numbers()) EXPECT_NE(op.parameter(name), nullptr) << name;
        }
        // Comparing addresses shows that the lookup returns the table's own entry and not a copy
        // or a namesake.
        EXPECT_EQ(varnel::ops::FindOperation(op.name), &op);
    }
}

// A wave of two channels, 16 bits, 4096 samples each: enough extrema at every level.
void LoadStereo(CVarnel& record) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 4096; ++i) {
        // The amplitudes add up to at most 12000 here and 9000 in the second channel, well within
        // 16 bits, so the casts cannot overflow.
        samples.push_back(static_cast<std::int16_t>(9000 * std::sin(i * 0.07) + 3000 * std::sin(i * 0.9)));
        samples.push_back(static_cast<std::int16_t>(7000 * std::sin(i * 0.05 + 1) + 2000 * std::cos(i * 1.3)));
    }
    // The header takes the data size in bytes: 8192 interleaved samples of 2 bytes are 16384.
    testfx::LoadSignal(record, testfx::PcmHeader(2, 16, static_cast<std::uint32_t>(samples.size() * 2)), samples);
}

TEST(OperationTable, ValuesAreReadAndRefusedWithTheCommandLinesWords) {
    CVarnel record;
    LoadStereo(record);
    struct Case {
        const char* operation;
        const char* parameter;
        const char* text;
        const char* refusal;  // "" when accepted
    };
    // The rows cover three ways of reading numbers. A real number must refuse nan, for which every
    // ordinary range comparison is false. An entry tolerates spaces and a plus sign, and its
    // refusal quotes the value. The level of extract-level takes neither a sign nor 4294967296,
    // one past the largest 32-bit number.
    const Case cases[] = {
        {"smooth-level", "level", "0.25", ""},
        {"smooth-level", "level", "x", "--level takes a number"},
        {"smooth-level", "level", "1.5", "--level takes a number from 0 to 1"},
        {"smooth-level", "level", "nan", "--level takes a number from 0 to 1"},
        {"maxima-tree", "first", " +0 ", ""},
        {"maxima-tree", "first", "-1", "--first -1: Please enter a positive integer. (0 to 4294967295)"},
        {"maxima-tree", "levels", "40000", "--levels 40000: Please enter an integer. (-32768 to 32767)"},
        {"extract-level", "level", "4294967296", "--level takes an integer from 0 to 4294967295"},
        {"extract-level", "level", "+3", "--level takes an integer from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " --" + c.parameter + " " + c.text);
        const Operation& op = *varnel::ops::FindOperation(c.operation);
        Values values;
        auto refusal = varnel::ops::ReadValue(*op.parameter(c.parameter), c.text, values);
        // A refusal may come from reading the text or from checking the completed values; the
        // check runs only if reading succeeded, so the first refusal is the one reported.
        if (!refusal) refusal = varnel::ops::Check(op, varnel::ops::Complete(op, values, record), record);
        if (*c.refusal) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->kind, Refusal::Kind::Usage);
            EXPECT_EQ(refusal->text, c.refusal);
        } else {
            EXPECT_FALSE(refusal) << refusal->text;
        }
    }
    // Values given as numbers (as the Python package gives them) get the same words.
    const Operation& tree = *varnel::ops::FindOperation("maxima-tree");
    // The number must be worded as 1000000, not in exponent form, to match what typed text would
    // give.
    auto refusal = varnel::ops::Check(tree, varnel::ops::Complete(tree, Values().set("levels", 1e6), record), record);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "--levels 1000000: Please enter an integer. (-32768 to 32767)");
    const Operation& extract = *varnel::ops::FindOperation("extract-level");
    // Nothing is set here, and completing the values must not invent a level: the required
    // parameter stays missing and is refused.
    refusal = varnel::ops::Check(extract, varnel::ops::Complete(extract, Values(), record), record);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "--level L is required");
}

TEST(OperationTable, IntervalDefaultsFollowTheSignalAndItsLastSampleIsChecked) {
    CVarnel record;
    LoadStereo(record);
    const Operation& op = *varnel::ops::FindOperation("tree-histogram");
    const std::uint32_t full = varnel::FullLength(record.wavHeader);
    // Only levels is given. Completion has to keep it and derive the interval and length from the
    // loaded signal.
    const Values values = varnel::ops::Complete(op, Values().set("levels", 12), record);
    EXPECT_EQ(values.number("interval"), varnel::DefaultInterval(full));
    EXPECT_EQ(values.number("length"), 4096);
    EXPECT_EQ(values.number("levels"), 12);
    // Positions count from 0, so a span of one sample starting at the full length lies just past
    // the end.
    const Values beyond = varnel::ops::Complete(op, Values().set("first", full).set("length", 1), record);
    const auto refusal = varnel::ops::Check(op, beyond, record);
    ASSERT_TRUE(refusal);
    // The values are valid in themselves but do not fit this signal, hence a kind other than
    // Usage.
    EXPECT_EQ(refusal->kind, Refusal::Kind::Refused);
    EXPECT_EQ(refusal->text, varnel::kLastSampleExceeds);

    // The 5 and 3 differ from the completed values, so the notes must reflect what they are given.
    // A copy is changed because values is const.
    const varnel::ops::Notes notes = varnel::ops::NotesOf(op, Values(values).set("first", 5).set("interval", 3));
    EXPECT_EQ(notes.command, "Tree Histogram");
    EXPECT_EQ(notes.first, 5u);
    EXPECT_EQ(notes.interval, 3u);
    EXPECT_EQ(notes.length, 4096u);
    ASSERT_EQ(notes.meta.size(), 4u);
    EXPECT_EQ(notes.meta[3].first, "levels");
    // The parameter is set as "log-scale" elsewhere; in the notes its hyphen has become an
    // underscore.
    EXPECT_EQ(notes.parameters.back().first, "log_scale");
}

std::vector<std::uint8_t> BufferBytes(const CVarnel& record) {
    return {record.pBuffer.data(), record.pBuffer.data() + record.pBuffer.size()};
}

// What the record's own operation leaves, adopted by a new document.
template <class Direct>
std::vector<std::uint8_t> Adopted(Direct direct) {
    CVarnel record;
    LoadStereo(record);
    direct(record);
    CVarnel adopted;
    // The result is adopted while the record that holds it is still alive, and the bytes are
    // copied out before both records are destroyed.
    EXPECT_TRUE(adopted.AdoptResult(record.pvdData));
    return BufferBytes(adopted);
}

TEST(OperationTable, RunsGiveTheRecordsOwnResultsAndKeepTheDeclaredColumns) {
    struct Case {
        const char* operation;
        Values values;
        std::vector<std::uint8_t> expected;
    };
    // These only receive the output arguments of the direct calls; their values are not checked.
    std::uint32_t n1 = 0, n2 = 0;
    // The expected bytes are computed while this array is built, each from a newly loaded signal,
    // so no run through the table can influence them.
    const Case cases[] = {
        {"smooth-level", Values().set("level", 0.3).set("derivative", 1),
         Adopted([&](CVarnel& r) { r.SmoothLevel(0.3, &n1, &n2, 1); })},
        {"histogram-log", Values().set("differences", 1), Adopted([](CVarnel& r) { r.Histogram(0, 1); })},
        {"correlation", Values(), Adopted([](CVarnel& r) { r.ChannelCorrelation(1); })},
        {"fft", Values(), Adopted([&](CVarnel& r) { r.Spectrum(0.5, &n1, &n2); })},
        {"maxima-skeleton", Values().set("levels", 10).set("length", 512).set("log-scale", 1),
         Adopted([](CVarnel& r) { r.MaximaTree(0, 512, 1, 10, true, true, varnel::TREE_SKELETON); })},
        {"tree-histogram", Values().set("levels", 10).set("length", 512),
         Adopted([](CVarnel& r) { r.TreeHistogram(0, 512, 1, 10, false, true); })},
        {"full-histogram", Values().set("levels", 10).set("length", 512).set("first", 4),
         Adopted([](CVarnel& r) { r.FullHistogram(4, 512, 1, 10, false, true, 0); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const Operation& op = *varnel::ops::FindOperation(c.operation);
        CVarnel input;
        LoadStereo(input);
        const std::vector<std::uint8_t> before = BufferBytes(input);
        // An interval of 1 matches the direct tree calls; left out, it would be derived from the
        // signal's length. It is set for every case, so operations without an interval must
        // tolerate it.
        const Values values = varnel::ops::Complete(op, Values(c.values).set("interval", 1), input);
        ASSERT_FALSE(varnel::ops::Check(op, values, input));
        varnel::EngineSettings settings;
        // The settings are passed separately from the input, and the thread count is checked below
        // to show that they reach the resulting document.
        settings.threads = 2;
        settings.ditherSeed = 1;
        varnel::ops::Result result = varnel::ops::Run(op, input, values, settings, true);
        ASSERT_TRUE(result.document);
        EXPECT_FALSE(result.refused);
        EXPECT_EQ(BufferBytes(*result.document), c.expected);
        EXPECT_EQ(result.document->settings.threads, 2u);
        EXPECT_EQ(BufferBytes(input), before) << "the input is left as it was";
        std::vector<std::string> kept;
        for (const auto& column : result.numbers.columns) kept.push_back(column.name);
        // Comparing the vectors checks the order and number of the columns as well as their names.
        EXPECT_EQ(kept, op.numberColumns);
    }
}

TEST(OperationTable, RefusalsAndInPlaceEditsLeaveNoDocument) {
    CVarnel mono;
    // The data size of 8 bytes is four 16-bit samples. A single channel leaves correlation nothing
    // to compare, so it must refuse.
    testfx::LoadSignal(mono, testfx::PcmHeader(1, 16, 8), std::vector<std::int16_t>{5, -3, 9, 1});
    varnel::ops::Result refused =
        varnel::ops::Run(*varnel::ops::FindOperation("correlation"), mono, Values(), mono.settings);
    EXPECT_TRUE(refused.refused);
    EXPECT_FALSE(refused.document);

    varnel::ops::Result edited = varnel::ops::Run(*varnel::ops::FindOperation("adjust-zero"), mono, Values(), {});
    EXPECT_FALSE(edited.refused);
    EXPECT_FALSE(edited.document);
    // The edit changes the input itself. The samples add up to 12, a mean of exactly 3, so
    // shifting them to 2, -6, 6 and -2 gives a sum of 0 without any rounding.
    EXPECT_EQ(mono.pSamples16[0] + mono.pSamples16[1] + mono.pSamples16[2] + mono.pSamples16[3], 0);
}

}  // namespace
