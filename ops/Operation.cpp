// Reading, completing, checking and running the values of one operation, with the
// words varnel-cli uses for a value it does not accept.
#include "ops/Operation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "analysis/IntervalRule.h"
#include "core/Varnel.h"
#include "ops/Parameters.h"

namespace varnel::ops {

// ---- values ----

Values& Values::set(const std::string& name, double value) {
    // Setting a name again replaces its value, and the returned reference lets calls be chained.
    numbers_[name] = value;
    return *this;
}

Values& Values::setText(const std::string& name, std::string text) {
    texts_[name] = std::move(text);
    return *this;
}

bool Values::has(const std::string& name) const { return numbers_.count(name) || texts_.count(name); }

double Values::number(const std::string& name) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? 0 : it->second;
}

const std::string& Values::text(const std::string& name) const {
    // The static empty string gives the returned reference something that outlives the call.
    static const std::string none;
    auto it = texts_.find(name);
    return it == texts_.end() ? none : it->second;
}

// ---- the table ----

const Parameter* Operation::parameter(const std::string& wanted) const {
    for (const Parameter& p : parameters)
        if (wanted == p.name) return &p;
    return nullptr;
}

const Operation* FindOperation(const std::string& name) {
    for (const Operation& operation : Operations())
        if (name == operation.name) return &operation;
    return nullptr;
}

const Operation* OperationOfCommand(int id, const MenuCommand** command) {
    for (const Operation& operation : Operations())
        for (const MenuCommand& entry : operation.menu)
            if (entry.id == id) {
                // The caller's pointer is written only on a match; otherwise it keeps what it
                // held.
                if (command) *command = &entry;
                return &operation;
            }
    return nullptr;
}

// ---- reading and checking ----

namespace {

std::string Option(const Parameter& p) { return std::string("--") + p.name; }

std::string IntegerText(double value) { return std::to_string(static_cast<long long>(value)); }

// The sign of the lower bound selects the entry's form: low -32768 is read as signed 16-bit, low 0
// as unsigned 32-bit.
bool SignedEntry(const Parameter& p) { return p.low < 0; }

// The refusal of an Entry's text as the dialog's entry reads it.
Refusal EntryRefusal(const Parameter& p, const std::string& text) {
    const bool levels = SignedEntry(p);
    return {Refusal::Kind::Usage, Option(p) + " " + text + ": " + (levels ? kEnterInteger : kEnterPositiveInteger) +
                                      (levels ? " (-32768 to 32767)" : " (0 to 4294967295)")};
}

Refusal IntegerRefusal(const Parameter& p) {
    return {Refusal::Kind::Usage,
            Option(p) + " takes an integer from " + IntegerText(p.low) + " to " + IntegerText(p.high)};
}

Refusal RealRefusal(const Parameter& p) {
    // A parameter's own wording wins over the one built from its range.
    if (*p.outOfRange) return {Refusal::Kind::Usage, p.outOfRange};
    char low[40], high[40];
    // Fifteen digits print a bound as it is usually written: 0.1 stays "0.1", where seventeen
    // would give "0.10000000000000001".
    std::snprintf(low, sizeof low, "%.15g", p.low);
    std::snprintf(high, sizeof high, "%.15g", p.high);
    return {Refusal::Kind::Usage, Option(p) + " takes a number from " + low + " to " + high};
}

bool WholeInRange(double value, const Parameter& p) {
    // Infinities and NaN fail the first test and 2.5 the second, so a value that passes can be
    // turned into an integer without loss as long as the bounds fit that integer type.
    return std::isfinite(value) && std::floor(value) == value && value >= p.low && value <= p.high;
}

// A number given as a number (not text) as the CLI would have printed it.
std::string NumberText(double value) {
    // The 1e18 limit keeps the conversion to long long within its range of about 9.2e18. So 64.0
    // prints as "64", while 0.5 goes on to the general format.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e18) return IntegerText(value);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The parameter's own rule on a value inside its range.
std::optional<Refusal> RuleRefusal(const Parameter& p, double value) {
    if (!p.rule) return std::nullopt;
    if (const char* refusal = p.rule(value)) return Refusal{Refusal::Kind::Usage, refusal};
    return std::nullopt;
}

std::string ChoiceList(const Parameter& p) {
    std::string list;
    for (const std::string& choice : p.choices) list += (list.empty() ? "" : "|") + choice;
    return list;
}

}  // namespace

// On a refusal `values` is left as it was. For Real and Entry only the form of the text and the
// width of the entry's type are decided here; the parameter's range and rule are left to
// CheckValue.
std::optional<Refusal> ReadValue(const Parameter& p, const std::string& text, Values& values) {
    switch (p.type) {
        case Type::Flag:
            values.set(p.name, 1);
            return std::nullopt;
        case Type::Real: {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // An empty text needs its own test: strtod stops at once at the terminating zero,
            // which would otherwise pass as the number 0. Any leftover, as in "12x", is refused.
            if (text.empty() || *end != '\0') return Refusal{Refusal::Kind::Usage, Option(p) + " takes a number"};
            values.set(p.name, value);
            return std::nullopt;
        }
        case Type::Integer: {
            std::int64_t value = 0;
            const char* first = text.data();
            const char* last = first + text.size();
            auto [ptr, ec] = std::from_chars(first, last, value);
            // from_chars takes no leading blanks or '+', reports an empty or overflowing number
            // through ec, and leaves ptr short of the end when something follows the digits.
            if (ec != std::errc() || ptr != last || static_cast<double>(value) < p.low ||
                static_cast<double>(value) > p.high)
                return IntegerRefusal(p);
            if (auto refusal = RuleRefusal(p, static_cast<double>(value))) return refusal;
            values.set(p.name, static_cast<double>(value));
            return std::nullopt;
        }
        case Type::Entry: {
            if (SignedEntry(p)) {
                std::int16_t value = 0;
                if (!ReadEntry(text, value)) return EntryRefusal(p, text);
                values.set(p.name, value);
            } else {
                std::uint32_t value = 0;
                if (!ReadEntry(text, value)) return EntryRefusal(p, text);
                values.set(p.name, value);
            }
            return std::nullopt;
        }
        case Type::Choice:
            for (const std::string& choice : p.choices)
                if (text == choice) {
                    values.setText(p.name, text);
                    return std::nullopt;
                }
            return Refusal{Refusal::Kind::Usage, *p.outOfRange ? p.outOfRange : Option(p) + " takes " + ChoiceList(p)};
    }
    return std::nullopt;
}

// Goes through the parameters in table order, so a defaultFor function finds the values of the
// parameters before its own already filled in. Reordering the table can therefore change a
// default.
Values Complete(const Operation& operation, const Values& given, const CVarnel& input) {
    Values values = given;
    for (const Parameter& p : operation.parameters) {
        // Given values are kept even when out of range, and a missing required one stays unset;
        // Check refuses both afterwards.
        if (values.has(p.name) || p.required) continue;
        if (p.type == Type::Choice)
            values.setText(p.name, p.choices.empty() ? "" : p.choices.front());
        else
            values.set(p.name, p.defaultFor ? p.defaultFor(input, values) : p.defaultValue);
    }
    return values;
}

std::optional<Refusal> CheckValue(const Parameter& p, const Values& values) {
    // A value not given passes here; Check tests for a missing required one before it calls this.
    if (!values.has(p.name)) return std::nullopt;
    const double value = values.number(p.name);
    switch (p.type) {
        case Type::Flag:
            if (value != 0 && value != 1) return Refusal{Refusal::Kind::Usage, Option(p) + " is on or off"};
            break;
        case Type::Real:
            // Written as a negation so that NaN is refused too: its comparisons are false, and
            // testing for value < low or value > high would let it through.
            if (!(value >= p.low && value <= p.high)) return RealRefusal(p);
            break;
        case Type::Integer:
            if (!WholeInRange(value, p)) return IntegerRefusal(p);
            break;
        case Type::Entry:
            if (!WholeInRange(value, p)) return EntryRefusal(p, NumberText(value));
            break;
        case Type::Choice: {
            // The choice is tested by reading its text again, which words the refusal the same
            // way; the value read goes into a scratch object and is dropped.
            Values read;
            return ReadValue(p, values.text(p.name), read);
        }
    }
    // Reached only by numbers and flags that passed their type and range, so a rule need not
    // handle NaN or values outside the bounds.
    return RuleRefusal(p, value);
}

// Stops at the first refusal in table order.
std::optional<Refusal> Check(const Operation& operation, const Values& values, const CVarnel& input) {
    for (const Parameter& p : operation.parameters) {
        if (!values.has(p.name) && p.required) return Refusal{Refusal::Kind::Usage, p.missing};
        if (auto refusal = CheckValue(p, values)) return refusal;
    }
    // Runs last, so the operation's check can count on each value being in its range. Its refusal
    // is of kind Refused, since the values are well formed but do not suit this input.
    if (operation.check)
        if (const char* refusal = operation.check(input, values)) return Refusal{Refusal::Kind::Refused, refusal};
    return std::nullopt;
}

// ---- notes and runs ----

Notes NotesOf(const Operation& operation, const Values& values, const MenuCommand* command) {
    Notes notes;
    // Without a command the first menu entry names the run; notesName serves only operations that
    // have no menu entry.
    if (!command && !operation.menu.empty()) command = &operation.menu.front();
    // Drops the mnemonic marks, so "&Smooth Level" is noted as "Smooth Level".
    for (const char* c = command ? command->text : operation.notesName; *c; ++c)
        if (*c != '&') notes.command += *c;
    for (const Parameter& p : operation.parameters) {
        const double value = values.number(p.name);
        // An inverted flag swaps its two values: off is noted as 1 and on as 0.
        if (*p.note) notes.parameters.push_back({p.note, p.noteInverted ? (value != 0 ? 0 : 1) : value});
        if (p.exportMeta) notes.meta.push_back({p.name, value});
    }
    // An operation without a first-sample parameter keeps the defaults of Notes: first 0, interval
    // 1 and length 0, which stands for the whole source. One that has it is expected to have the
    // spacing and length too, since a value not set reads as 0.
    if (operation.parameter(kIntervalFirst.name) == nullptr) return notes;
    // The stretch: where it began in the source, the spacing of its positions and
    // their number.
    notes.first = static_cast<std::uint32_t>(values.number(kIntervalFirst.name));
    notes.interval = static_cast<std::uint32_t>(values.number(kIntervalSpacing.name));
    notes.length = static_cast<std::uint32_t>(values.number(kIntervalLength.name));
    return notes;
}

namespace {

// The input's own settings, back after the run whatever happens.
class RunSettings {
public:
    // The old settings are copied before the body replaces them. The object holds a reference, so
    // the record must outlive it.
    RunSettings(CVarnel& record, const EngineSettings& settings) : record_(record), saved_(record.settings) {
        record_.settings = settings;
    }
    ~RunSettings() { record_.settings = saved_; }
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;

private:
    CVarnel& record_;
    EngineSettings saved_;
};

}  // namespace

Result Run(const Operation& operation, CVarnel& input, const Values& values, const EngineSettings& settings,
           bool keepNumbers) {
    // Declared first, so it is destroyed last: the input gets its settings back on each return and
    // also when the operation throws.
    RunSettings running(input, settings);
    Result result;
    result.notes = NotesOf(operation, values);
    // The optional lets the collector exist only when numbers were asked for, yet live past the
    // if, through the apply calls below.
    std::optional<KeepResultNumbers> keep;
    if (keepNumbers) keep.emplace(result.numbers);
    if (operation.result == ResultKind::InPlace) {
        operation.apply(input, values);
        return result;
    }
    if (operation.result == ResultKind::Numbers) {
        Output output = operation.apply(input, values);
        // An output of another kind means that the operation refused, so the result carries no
        // array.
        if (output.kind == Output::Kind::Numbers)
            result.array = std::move(output.array);
        else
            result.refused = true;
        return result;
    }
    bool made = false;
    std::unique_ptr<CVarnel> document;
    // This way is preferred when the operation offers it: the samples are written straight into
    // the new document, without a result buffer in between.
    if (operation.applyToSignal) {
        document = std::make_unique<CVarnel>(settings);
        made = operation.applyToSignal(input, values, *document);
    } else {
        Output output = operation.apply(input, values);
        document = std::make_unique<CVarnel>(settings);
        // The kind of the output decides how the document takes the block. With Nothing, neither
        // branch runs and `made` stays false, which marks the run as refused below.
        if (output.kind == Output::Kind::Result)
            made = document->AdoptResult(std::move(output.block));
        else if (output.kind == Output::Kind::Signal)
            made = document->AdoptSignal(output.block);
    }
    // The document is handed on only when it was filled; after a refusal, or an adoption that
    // returned false, it is dropped and the result's pointer stays null.
    if (made)
        result.document = std::move(document);
    else
        result.refused = true;
    return result;
}

}  // namespace varnel::ops
