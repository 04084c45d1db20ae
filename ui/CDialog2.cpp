/*
 * Lets the user choose which samples and how many levels an interval analysis covers, and keeps
 * the dependent fields in step while they are edited. Each handler first reads the widgets into
 * the members, then works on the members and, where values changed, writes them back. Three modes
 * decide what is computed and locked: Default fixes nearly everything, Stretch derives the
 * interval from the length, and Equal octaves derives the levels from the length. OK reads once
 * more and closes the dialog only when the values pass its checks.
 */
#include "ui/CDialog2.h"

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "analysis/IntervalRule.h"
#include "ops/Parameters.h"
#include "platform/Services.h"

using varnel::ui::Exchange;

CDialog2::CDialog2(QWidget* parent) : ExchangeDialog(187, 95, QStringLiteral("Interval Parameters"), parent) {
    AddText(0, QStringLiteral("Full Length ="), 32, 7, 56, 8);
    fullLengthLabel_ = AddText(1002, QStringLiteral("0"), 98, 7, 56, 9);
    AddText(0, QStringLiteral("First sample"), 7, 18, 41, 8, Qt::AlignHCenter);
    AddText(0, QStringLiteral("Length"), 54, 18, 41, 8);
    AddText(0, QStringLiteral("Interval"), 97, 17, 38, 8);
    AddText(0, QStringLiteral("Levels"), 139, 18, 41, 8);
    firstEdit_ = AddEdit(1000, 9, 27, 40, 14);
    lengthEdit_ = AddEdit(1003, 52, 27, 40, 14);
    intervalEdit_ = AddEdit(1004, 98, 27, 40, 14);
    levelsEdit_ = AddEdit(1005, 140, 27, 40, 14);
    logScaleBox_ = AddCheck(1001, QStringLiteral("Log Scale"), 7, 44, 42, 9);
    stretchBox_ = AddCheck(1012, QStringLiteral("Stretch to full length"), 52, 43, 68, 10);
    equalOctavesBox_ = AddCheck(1006, QStringLiteral("Equal octaves"), 126, 43, 54, 9);
    levelsPerOctaveLabel_ = AddText(1010, QStringLiteral("Level/oct:"), 142, 51, 30, 9);
    defaultBox_ = AddCheck(1011, QStringLiteral("Default"), 67, 59, 37, 10);
    levelsPerOctaveEdit_ = AddEdit(1013, 140, 59, 40, 14);
    AddOkCancel(40, 97, 74);

    // The template's first state: Default on, everything else locked.
    for (QWidget* control : {static_cast<QWidget*>(firstEdit_), static_cast<QWidget*>(lengthEdit_),
                             static_cast<QWidget*>(intervalEdit_), static_cast<QWidget*>(levelsEdit_),
                             static_cast<QWidget*>(logScaleBox_), static_cast<QWidget*>(stretchBox_),
                             static_cast<QWidget*>(equalOctavesBox_), static_cast<QWidget*>(levelsPerOctaveLabel_),
                             static_cast<QWidget*>(levelsPerOctaveEdit_)})
        control->setEnabled(false);
    levelsPerOctaveLabel_->hide();
    levelsPerOctaveEdit_->hide();

    // clicked comes from the user's action and not from setChecked, so writing the boxes back does
    // not run these handlers again.
    connect(defaultBox_, &QCheckBox::clicked, this, [this] { OnDefaultClicked(); });
    connect(stretchBox_, &QCheckBox::clicked, this, [this] { OnStretchClicked(); });
    connect(equalOctavesBox_, &QCheckBox::clicked, this, [this] { OnEqualOctavesClicked(); });
    // textChanged, unlike clicked, is also raised when the program sets the text. Without the
    // guard, writing values back would start the handler again.
    connect(lengthEdit_, &QLineEdit::textChanged, this, [this] {
        if (!Exchanging()) OnLengthChanged();
    });
    connect(levelsPerOctaveEdit_, &QLineEdit::textChanged, this, [this] {
        if (!Exchanging()) OnLevelsPerOctaveChanged();
    });
}

void CDialog2::DoExchange(Exchange& exchange) {
    // The label shows fullLengthText while the arithmetic uses fullLength, so the two have to
    // agree.
    exchange.text(fullLengthLabel_, fullLengthText);
    exchange.check(logScaleBox_, logScale);
    exchange.unsigned32(firstEdit_, first);
    exchange.unsigned32(lengthEdit_, length);
    exchange.unsigned32(intervalEdit_, interval);
    exchange.int16(levelsEdit_, levels);
    exchange.check(equalOctavesBox_, equalOctaves);
    exchange.check(defaultBox_, defaultMode);
    exchange.check(stretchBox_, stretch);
    exchange.int16(levelsPerOctaveEdit_, levelsPerOctave);
    exchange.int16Range(levelsPerOctaveEdit_, levelsPerOctave, 1, 1024);
}

// Levels for the octaves between 1 and the sample count, rounded down: 1000 samples span about
// 9.97 octaves, which at 16 per octave gives 159. The test below is written with a negation so
// that a NaN also ends up as 1, as does a single sample with its zero octaves.
std::int16_t CDialog2::OctaveLevels(std::uint32_t samples, std::int16_t perOctave) {
    const double octaves = std::log(static_cast<double>(samples)) / std::log(2.0);
    const double derived = std::floor(octaves * perOctave);
    // Levels is a 16-bit count and an analysis needs at least one level.
    if (!(derived >= 1.0)) return 1;
    // Converting a double beyond the 16-bit range would be undefined: 20 octaves at 2000 per
    // octave make 40000, which becomes 32767.
    if (derived > 32767.0) return 32767;
    return static_cast<std::int16_t>(derived);
}

// Picks the widest whole spacing at which length samples fit the full length, and reduces first to
// an offset below it. With 10000 samples and a length of 3000 the interval is 3, a first of 7
// becomes 1, and the last sample is 1 + 2999 * 3 = 8998.
void CDialog2::StretchInterval() {
    if (length == 0) return;  // no spacing spreads zero samples; Length is refused at OK
    interval = fullLength / length;
    // A length above the full length divides to 0. Raising it to 1 keeps the modulo below defined,
    // and first then becomes 0.
    if (interval == 0) interval = 1;
    first %= interval;
}

void CDialog2::ShowLevelsPerOctave(bool shown) {
    levelsPerOctaveLabel_->setVisible(shown);
    levelsPerOctaveEdit_->setVisible(shown);
}

// Switching Default on overwrites the fields with the standard set and locks them. Switching it
// off keeps those values as a starting point and unlocks all but first and interval.
void CDialog2::OnDefaultClicked() {
    // The click has changed only the box; reading brings its state, and the first sample used
    // below, into the members.
    ReadValues();
    if (defaultMode) {
        logScale = 0;
        length = varnel::kDefaultIntervalLength;
        levels = varnel::kDefaultIntervalLevels;
        equalOctaves = 0;
        levelsPerOctave = 16;
        stretch = 1;
        interval = varnel::DefaultInterval(fullLength);
        // Keeps the user's start only as an offset within one interval, as StretchInterval does.
        first %= interval;
        WriteValues();
        ShowLevelsPerOctave(false);
        for (QWidget* control : {static_cast<QWidget*>(firstEdit_), static_cast<QWidget*>(lengthEdit_),
                                 static_cast<QWidget*>(intervalEdit_), static_cast<QWidget*>(levelsEdit_),
                                 static_cast<QWidget*>(logScaleBox_), static_cast<QWidget*>(equalOctavesBox_),
                                 static_cast<QWidget*>(stretchBox_), static_cast<QWidget*>(levelsPerOctaveEdit_),
                                 static_cast<QWidget*>(levelsPerOctaveLabel_)})
            control->setEnabled(false);
    } else {
        // Stretch is on here: Default forced it on and kept it locked.
        firstEdit_->setEnabled(false);
        // Interval stays locked because Stretch computes it from the length; switching Stretch off
        // is what unlocks both edits.
        intervalEdit_->setEnabled(false);
        for (QWidget* control : {static_cast<QWidget*>(lengthEdit_), static_cast<QWidget*>(levelsEdit_),
                                 static_cast<QWidget*>(logScaleBox_), static_cast<QWidget*>(equalOctavesBox_),
                                 static_cast<QWidget*>(stretchBox_), static_cast<QWidget*>(levelsPerOctaveEdit_),
                                 static_cast<QWidget*>(levelsPerOctaveLabel_)})
            control->setEnabled(true);
    }
}

// Sets up an interval that is exactly the selection: a start of 500 and a length of 200 cover
// samples 500 to 699. Stretch must be off, since it would replace the interval of 1 and could move
// the start. Levels and scale options keep their values.
void CDialog2::StartFromSelection(std::uint32_t selectionFirst, std::uint32_t selectionLength) {
    defaultMode = 0;
    stretch = 0;
    first = selectionFirst;
    length = selectionLength;
    interval = 1;
    for (QWidget* control : {static_cast<QWidget*>(firstEdit_), static_cast<QWidget*>(lengthEdit_),
                             static_cast<QWidget*>(intervalEdit_), static_cast<QWidget*>(levelsEdit_),
                             static_cast<QWidget*>(logScaleBox_), static_cast<QWidget*>(equalOctavesBox_),
                             static_cast<QWidget*>(stretchBox_)})
        control->setEnabled(true);
}

void CDialog2::OnStretchClicked() {
    ReadValues();
    if (stretch) {
        // For a length of 0 this changes nothing, but the edits are locked all the same.
        StretchInterval();
        WriteValues();
        firstEdit_->setEnabled(false);
        intervalEdit_->setEnabled(false);
    } else {
        firstEdit_->setEnabled(true);
        intervalEdit_->setEnabled(true);
    }
}

void CDialog2::OnEqualOctavesClicked() {
    ReadValues();
    if (equalOctaves) {
        ShowLevelsPerOctave(true);
        // The count is now derived from the length, so typing it by hand is locked until the box
        // is cleared, which leaves the last derived count in place.
        levelsEdit_->setEnabled(false);
        if (length != 0) levels = OctaveLevels(length, levelsPerOctave);
        WriteValues();
    } else {
        ShowLevelsPerOctave(false);
        levelsEdit_->setEnabled(true);
    }
}

// Runs at each keystroke, so an edit emptied on the way to a new number may read as 0; the derived
// fields then keep their last values.
void CDialog2::OnLengthChanged() {
    ReadValues();
    if (length != 0) {
        if (equalOctaves) levels = OctaveLevels(length, levelsPerOctave);
        if (stretch) StretchInterval();
    }
    WriteValues();
}

void CDialog2::OnLevelsPerOctaveChanged() {
    ReadValues();
    if (length != 0) levels = OctaveLevels(length, levelsPerOctave);
    WriteValues();
}

// Each failed check returns without calling done, which leaves the dialog open for correction.
void CDialog2::OnOk() {
    Exchange check(Exchange::Direction::Read);
    if (!ReadValues()) return;
    // An analysis needs at least one sample and one level.
    if (length == 0) return check.fail(lengthEdit_, varnel::ops::kIntervalLength.dialogRefusal);
    if (levels < 1) return check.fail(levelsEdit_, varnel::ops::kIntervalLevels.dialogRefusal);
    // Comes after the check for a zero length, as without samples there is no last one to test.
    // First, length and interval decide the result together, so the refusal is not tied to one
    // edit.
    if (!varnel::LastSampleInside(first, length, interval, fullLength)) {
        varnel::messages().refuse(varnel::kLastSampleExceeds);
        return;
    }
    done(varnel::ui::kDialogOk);
}
