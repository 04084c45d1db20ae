// The parameter dialogs 131, 132, 135 and 136, driven through their real widgets.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "DialogTestSupport.h"
#include "analysis/IntervalRule.h"
#include "ui/CDialog1.h"
#include "ui/CDialog2.h"
#include "ui/CDialog4.h"
#include "ui/CDialogEEG.h"

using uitest::Click;
using uitest::ControlOf;
using uitest::Type;
using varnel::ui::kDialogCancel;
using varnel::ui::kDialogOk;

namespace {

// Compared as a whole, so the line break and the space after it count.
const std::string kExceeds = "Sorry, last sample exceeds full size.\n Please retry";

// googletest builds a new fixture for each test, so the list of messages starts empty every time
// and the previous services come back afterwards.
class ParameterDialogs : public ::testing::Test {
protected:
    // Qt needs the application object before the first widget is made; the dialogs are made in the
    // test bodies, which run after this.
    void SetUp() override { uitest::App(); }

    // Dialog 132 as the view opens it for a signal of F samples per channel.
    void Open(CDialog2& dialog, std::uint32_t fullLength) {
        // The fields are filled before WriteValues() carries them to the controls. The dialog is
        // shown as well, because isVisible() is false for children of a hidden window and the
        // visibility checks would prove nothing.
        dialog.fullLength = fullLength;
        dialog.fullLengthText = QString::number(fullLength);
        dialog.interval = varnel::DefaultInterval(fullLength);
        dialog.WriteValues();
        dialog.show();
    }

    QLineEdit* Edit(const varnel::ui::ExchangeDialog& dialog, int id) { return ControlOf<QLineEdit>(dialog, id); }
    QCheckBox* Box(const varnel::ui::ExchangeDialog& dialog, int id) { return ControlOf<QCheckBox>(dialog, id); }
    void Ok(const varnel::ui::ExchangeDialog& dialog) { Click(ControlOf<QPushButton>(dialog, kDialogOk)); }

    uitest::CollectedMessages messages_;
};

// The ids used for dialog 132: 1000 First sample, 1003 Length, 1004 Interval, 1005 Levels, 1011
// Default, 1012 Stretch, 1006 equal octaves, 1013 Level/oct.
TEST_F(ParameterDialogs, IntervalDialogOpensInDefaultModeWithEverythingLocked) {
    CDialog2 dialog;
    EXPECT_EQ(dialog.windowTitle(), "Interval Parameters");
    Open(dialog, 100000);
    EXPECT_EQ(ControlOf<QLabel>(dialog, 1002)->text(), "100000");
    const std::pair<int, const char*> shown[] = {{1000, "0"}, {1003, "4096"}, {1004, "24"}, {1005, "192"}, {1013, "16"}};
    for (auto [id, text] : shown) EXPECT_EQ(Edit(dialog, id)->text(), text) << id;
    for (int id : {1000, 1003, 1004, 1005, 1001, 1012, 1006, 1010, 1013})
        EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Box(dialog, 1011)->isEnabled());
    EXPECT_TRUE(Box(dialog, 1011)->isChecked());
    EXPECT_TRUE(Box(dialog, 1012)->isChecked());
    EXPECT_FALSE(dialog.Control(1010)->isVisible());
    EXPECT_FALSE(dialog.Control(1013)->isVisible());

    // OK with nothing touched must read back what was written. 4096 samples 24 apart span 98280,
    // which fits into 100000.
    Ok(dialog);
    EXPECT_EQ(dialog.result(), kDialogOk);
    EXPECT_EQ(dialog.first, 0u);
    EXPECT_EQ(dialog.length, 4096u);
    EXPECT_EQ(dialog.interval, 24u);
    EXPECT_EQ(dialog.levels, 192);
    EXPECT_EQ(dialog.logScale, 0);
    EXPECT_TRUE(messages_.shown().empty());
}

// The signal of 3000 samples is shorter than the default Length of 4096, so even the untouched
// dialog is refused.
TEST_F(ParameterDialogs, LastSampleBeyondTheSignalKeepsTheDialogOpen) {
    CDialog2 dialog;
    Open(dialog, 3000);
    Ok(dialog);
    // An ASSERT, since the message count further down builds on this first message.
    ASSERT_EQ(messages_.shown(), std::vector<std::string>{kExceeds});
    EXPECT_TRUE(dialog.isVisible());
    // Still 0: the refused OK has not ended the dialog.
    EXPECT_EQ(dialog.result(), 0);

    Click(Box(dialog, 1011));  // clear Default
    EXPECT_TRUE(Edit(dialog, 1003)->isEnabled());
    EXPECT_FALSE(Edit(dialog, 1000)->isEnabled()) << "Stretch stays on";
    // One sample too many, then below exactly the full length: the two entries pin the limit from
    // both sides.
    Type(Edit(dialog, 1003), "3001");
    Ok(dialog);
    EXPECT_EQ(messages_.shown().size(), 2u);
    EXPECT_EQ(messages_.shown().back(), kExceeds);
    Type(Edit(dialog, 1003), "3000");
    Ok(dialog);
    EXPECT_EQ(dialog.result(), kDialogOk);
    EXPECT_EQ(dialog.length, 3000u);
    // Stretch is still on, so the Interval follows the Length: 3000 / 3000 = 1.
    EXPECT_EQ(dialog.interval, 1u);
}

TEST_F(ParameterDialogs, StretchDerivesTheIntervalFromTheLength) {
    CDialog2 dialog;
    Open(dialog, 100000);
    Click(Box(dialog, 1011));
    Type(Edit(dialog, 1003), "1000");
    // 100000 / 1000 = 100. Type() sends single keys, so the Interval is derived anew while the
    // number grows, and the last key decides.
    EXPECT_EQ(Edit(dialog, 1004)->text(), "100");

    // Unstretched, First sample and Interval are free; stretching again reduces
    // First sample modulo the new Interval.
    Click(Box(dialog, 1012));
    EXPECT_TRUE(Edit(dialog, 1000)->isEnabled());
    EXPECT_TRUE(Edit(dialog, 1004)->isEnabled());
    Type(Edit(dialog, 1000), "250");
    Type(Edit(dialog, 1004), "7");
    Click(Box(dialog, 1012));
    EXPECT_EQ(Edit(dialog, 1004)->text(), "100");
    // 250 modulo the new Interval of 100 is 50; the typed Interval of 7 plays no part.
    EXPECT_EQ(Edit(dialog, 1000)->text(), "50");
    EXPECT_FALSE(Edit(dialog, 1000)->isEnabled());

    // Default puts the defaults back and reduces First sample by the default Interval.
    Click(Box(dialog, 1012));
    Type(Edit(dialog, 1000), "250");
    Click(Box(dialog, 1011));
    // 250 modulo the default Interval of 24 is 10, as 10 x 24 = 240.
    EXPECT_EQ(Edit(dialog, 1000)->text(), "10");
    EXPECT_EQ(Edit(dialog, 1003)->text(), "4096");
    EXPECT_EQ(Edit(dialog, 1004)->text(), "24");
    EXPECT_TRUE(Box(dialog, 1012)->isChecked());
    for (int id : {1000, 1003, 1004, 1005, 1001, 1012, 1006}) EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ParameterDialogs, EqualOctavesDerivesTheLevelsFromTheLength) {
    CDialog2 dialog;
    Open(dialog, 100000);
    Click(Box(dialog, 1011));
    Type(Edit(dialog, 1003), "1000");
    Click(Box(dialog, 1006));
    // log2(1000) is about 9.966; times the 16 levels per octave that is 159.45, rounded down.
    // Levels is locked while the rule sets it.
    EXPECT_EQ(Edit(dialog, 1005)->text(), "159");
    EXPECT_FALSE(Edit(dialog, 1005)->isEnabled());
    EXPECT_TRUE(Edit(dialog, 1013)->isVisible());
    EXPECT_TRUE(Edit(dialog, 1013)->isEnabled());
    EXPECT_TRUE(dialog.Control(1010)->isVisible());

    Type(Edit(dialog, 1013), "12");
    EXPECT_EQ(Edit(dialog, 1005)->text(), "119");  // floor(log2(1000) x 12)
    Type(Edit(dialog, 1003), "8192");
    // log2(8192) is exactly 13, and 13 x 12 = 156. A change of Length runs the rule just as a
    // change of Level/oct does.
    EXPECT_EQ(Edit(dialog, 1005)->text(), "156");

    // Level/oct out of range is refused as soon as it is typed, with the bounds.
    for (const char* entry : {"0", "2000"}) {
        messages_.clear();
        // setText() makes one change of the whole entry, where typing would make one per key, so
        // exactly one message is expected.
        Edit(dialog, 1013)->setText(entry);
        EXPECT_EQ(messages_.shown(), std::vector<std::string>{"Please enter an integer between 1 and 1024."}) << entry;
        EXPECT_EQ(dialog.focusWidget(), Edit(dialog, 1013));
    }
    // Taken as entered, a large Level/oct cannot push Levels past its 16-bit range.
    Edit(dialog, 1013)->setText("30000");
    // 13 x 30000 = 390000 is held at 32767. The field is looked at without an OK, as the change
    // itself already updates it.
    EXPECT_EQ(dialog.levels, 32767);

    Click(Box(dialog, 1006));
    EXPECT_FALSE(Edit(dialog, 1013)->isVisible());
    EXPECT_TRUE(Edit(dialog, 1005)->isEnabled());
}

TEST_F(ParameterDialogs, OctaveRuleWorkedValues) {
    // The rule is floor(log2(length) x perOctave), kept within 1 and 32767. The longest length has
    // a log2 just under 32, so with 1024 per octave it lands just under 32768 and gives 32767;
    // 100000 with 30000 per octave is far beyond and is cut.
    const struct {
        std::uint32_t length;
        std::int16_t perOctave, levels;
    } cases[] = {{4096, 16, 192}, {1000, 16, 159}, {8192, 12, 156}, {2, 16, 16},
                 {1, 16, 1},  // log2(1) = 0 levels is raised to the one level an analysis needs
                 {0xFFFFFFFFu, 1024, 32767}, {100000, 30000, 32767}};
    for (const auto& c : cases) EXPECT_EQ(CDialog2::OctaveLevels(c.length, c.perOctave), c.levels) << c.length;
}

TEST_F(ParameterDialogs, UnreadableEntriesAreRefusedAtTheirField) {
    CDialog2 dialog;
    Open(dialog, 100000);
    // With Default and Stretch both cleared, First sample, Length, Interval and Levels can all be
    // edited.
    Click(Box(dialog, 1011));
    Click(Box(dialog, 1012));

    // A field just emptied is refused at once; the write-back restores its value.
    Type(Edit(dialog, 1003), "");
    EXPECT_EQ(messages_.shown(), std::vector<std::string>{"Please enter a positive integer."});
    EXPECT_EQ(Edit(dialog, 1003)->text(), "4096");

    struct Case {
        int id;
        const char* entry;
        const char* message;
    };
    // 4294967296 is 2^32, one more than 32 unsigned bits hold, and 32768 is one more than a signed
    // 16-bit Levels holds. "-3" reads as an integer, so it fails on the minimum, not as
    // unreadable.
    const Case cases[] = {
        {1000, "-1", "Please enter a positive integer."},
        {1004, "4294967296", "Please enter a positive integer."},
        {1005, "32768", "Please enter an integer."},
        {1005, "1.5", "Please enter an integer."},
        // Our own refusals: an analysis needs one sample and one level.
        {1003, "0", "Length must be at least 1."},
        {1005, "0", "Levels must be at least 1."},
        {1005, "-3", "Levels must be at least 1."},
    };
    for (const Case& c : cases) {
        // A new dialog per case, so that a refused entry left in one field cannot be what stops
        // the next case.
        CDialog2 fresh;
        Open(fresh, 100000);
        Click(Box(fresh, 1011));
        Click(Box(fresh, 1012));
        messages_.clear();
        Edit(fresh, c.id)->setText(c.entry);
        messages_.clear();  // a Length entry already showed its message while typed
        Ok(fresh);
        EXPECT_EQ(messages_.shown(), std::vector<std::string>{c.message}) << c.id << " " << c.entry;
        // The focus shows which field was refused, which the message alone does not: several
        // fields share the same wording.
        EXPECT_EQ(fresh.focusWidget(), Edit(fresh, c.id)) << c.id << " " << c.entry;
        EXPECT_TRUE(fresh.isVisible());
    }
}

TEST_F(ParameterDialogs, WritingValuesNeverRunsTheChangeHandlers) {
    CDialog2 dialog;
    Open(dialog, 100000);
    Click(Box(dialog, 1011));
    Click(Box(dialog, 1006));
    dialog.length = 1000;  // an octave rule run from the write would make Levels 159
    dialog.levels = 77;
    dialog.WriteValues();
    EXPECT_EQ(Edit(dialog, 1005)->text(), "77");
    // Stretch is still on too: its handler would have made the Interval 100 for a Length of 1000.
    EXPECT_EQ(Edit(dialog, 1004)->text(), "24");
}

TEST_F(ParameterDialogs, CancelReadsNothing) {
    CDialog2 dialog;
    Open(dialog, 100000);
    Click(Box(dialog, 1011));
    // Changes the control only; levels would take the 12 on OK, so the 192 below shows that Cancel
    // skips the reading.
    Edit(dialog, 1005)->setText("12");
    Click(ControlOf<QPushButton>(dialog, kDialogCancel));
    EXPECT_EQ(dialog.result(), kDialogCancel);
    EXPECT_EQ(dialog.levels, 192);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ParameterDialogs, SmoothLevelDialogAcceptsZeroToOne) {
    struct Case {
        const char* entry;
        const char* message;  // null: accepted
        double level;
    };
    // A number out of range is stored before it is refused, so level holds 1.5 or -0.1 afterwards.
    // An entry that cannot be read leaves the 0.5 from before.
    const Case cases[] = {
        {"0.25", nullptr, 0.25},
        {"0", nullptr, 0.0},
        {"1", nullptr, 1.0},
        {" 1e-1 ", nullptr, 0.1},
        {"1.5", "Please enter a number between 0 and 1.", 1.5},
        {"-0.1", "Please enter a number between 0 and 1.", -0.1},
        {"abc", "Please enter a number.", 0.5},
        {"", "Please enter a number.", 0.5},
        {"nan", "Please enter a number.", 0.5},
    };
    for (const Case& c : cases) {
        CDialog1 dialog;
        dialog.WriteValues();
        dialog.show();
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, 1000)->text(), "0.5");
        EXPECT_FALSE(ControlOf<QCheckBox>(dialog, 1001)->isChecked());
        messages_.clear();
        Type(ControlOf<QLineEdit>(dialog, 1000), c.entry);
        // Ticked in every case, so that derivative tells whether reading got past the level: 1 if
        // it did, 0 if it stopped there.
        Click(ControlOf<QCheckBox>(dialog, 1001));
        Ok(dialog);
        EXPECT_DOUBLE_EQ(dialog.level, c.level) << c.entry;
        if (c.message) {
            // The list was cleared before the typing, so a single entry also shows that typing
            // alone brings up no message in this dialog.
            EXPECT_EQ(messages_.shown(), std::vector<std::string>{c.message}) << c.entry;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.Control(1000));
            EXPECT_EQ(dialog.derivative, 0) << "values after the refused one keep what they held";
        } else {
            EXPECT_TRUE(messages_.shown().empty()) << c.entry;
            EXPECT_EQ(dialog.result(), kDialogOk);
            EXPECT_EQ(dialog.derivative, 1);
        }
    }
}

TEST_F(ParameterDialogs, ChannelDialogAcceptsOneToTwentyTwo) {
    // Both ends of the range and the first value beyond each; "x" gets the other message because
    // it is no integer at all.
    const std::pair<const char*, const char*> cases[] = {
        {"22", nullptr}, {"1", nullptr},
        {"0", "Please enter an integer between 1 and 22."}, {"23", "Please enter an integer between 1 and 22."},
        {"x", "Please enter an integer."},
    };
    for (auto [entry, message] : cases) {
        CDialogEEG dialog;
        // Set before WriteValues() so that the edit field starts at a known "1".
        dialog.channel = 1;
        dialog.WriteValues();
        dialog.show();
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, 1000)->text(), "1");
        messages_.clear();
        Type(ControlOf<QLineEdit>(dialog, 1000), entry);
        Ok(dialog);
        if (message) {
            EXPECT_EQ(messages_.shown(), std::vector<std::string>{message}) << entry;
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_EQ(dialog.result(), kDialogOk);
            EXPECT_EQ(dialog.channel, std::atoi(entry));
        }
    }
}

TEST_F(ParameterDialogs, AddChannelDialogExchangesTheChosenButton) {
    CDialog4 dialog;
    EXPECT_EQ(dialog.windowTitle(), "Add this file as channel...");
    dialog.WriteValues();
    dialog.show();
    auto* begin = ControlOf<QRadioButton>(dialog, 1014);
    auto* end = ControlOf<QRadioButton>(dialog, 1015);
    EXPECT_EQ(begin->text(), "Crop larger to begin");
    EXPECT_TRUE(begin->isChecked());
    // The two buttons exclude each other, so choosing one must clear the other. They stand for the
    // selection values 0 and 1.
    Click(end);
    EXPECT_FALSE(begin->isChecked());
    Ok(dialog);
    EXPECT_EQ(dialog.selection, 1);

    // Now the other direction, from the field to the buttons. The closed dialog still owns its
    // controls, so begin and end remain valid.
    dialog.selection = 0;
    dialog.WriteValues();
    EXPECT_TRUE(begin->isChecked());
    EXPECT_FALSE(end->isChecked());
}

}  // namespace
