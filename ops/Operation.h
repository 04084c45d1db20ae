#pragma once
// The operation table: every operation of Varnel described once, for every front end.
//
// Entry points. Operations() lists the table in the order the front ends show it, and
// FindOperation("smooth-level") finds one entry by its command name (the CLI's). An
// entry says what the operation accepts (Operation::input), its parameters (name,
// type, range, default, help text, the dialog's refusal), what it makes
// (Operation::result, with the columns of its kept numbers) and how the workbench
// offers it. A front end collects parameter values by name into Values (from text with
// ReadValue, or typed with Values::set), completes the defaults that depend on the
// input (Complete), checks them (Check: the refusal as the CLI words it, or nothing),
// and runs the operation: Run() on a record with engine settings (threads, seed)
// returns the result as a new document, the numbers the operation computed before it
// scaled them, and the notes of the run; Operation::apply runs it on a record and
// hands back the result buffer, for the workbench, which adopts it into a new
// document itself.
// Typed forms of the parameters and of each run function are in ops/Parameters.h and
// ops/Runs.h. Nothing here depends on the command line or on Qt. For example:
//
//   const Operation& op = *FindOperation("maxima-tree");
//   Values values = Complete(op, Values().set("levels", 64), record);
//   if (auto refusal = Check(op, values, record)) return Fail(refusal->text);
//   Result result = Run(op, record, values, settings, /*keepNumbers=*/true);
//   if (result.document) WriteDocument(*result.document, path);  // core/DocumentFile.h
//
// Numbers instead of a document (ResultKind::Numbers, the spectrogram): the entry
// gives the layout of its numbers (Operation::numbers: the axes, the coordinates, the
// values' name; core/NumberArray.h) and its run function hands back an Output of kind
// Numbers, whose NumberArray has the shape and produces the rows. Run() returns it in
// Result::array. The CLI writes it as NPY, CSV or JSON by the extension of -o OUTPUT,
// with the input, the command and every parameter's effective value in the meta
// (io/NumberArrayExport.h); the Python function returns it as a float64 array of that
// shape. The workbench gives such an entry no menu command: it shows those numbers in
// views of its own (View > Spectrogram).
//
// Adding an operation: write its run function (ops/Runs.h, ops/Runs.cpp, calling its
// implementation in dsp/ or analysis/) and add one entry to the table
// (ops/OperationTable.cpp). The CLI then offers it as a command (options, usage,
// help, man page), the workbench as a menu command when the entry names one (see
// MenuCommand; a toolbar picture is drawn in app/Icons.cpp), the Python package as a
// function. Adding a parameter to an operation:
// append a Parameter to its entry (a shared one from ops/Parameters.h or a new one)
// and read it in the run function from Values; its CLI option, help line, Python
// keyword and meta follow.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NumberArray.h"
#include "core/ResultNumbers.h"
#include "platform/EngineSettings.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel::ops {

// ---- parameters ----

enum class Type {
    Flag,     // on or off; a CLI option without a value; a Python bool
    Real,     // a double; the CLI reads the whole text as a number (strtod)
    Integer,  // a whole number in [low, high]; the CLI reads decimal digits (an optional '-')
    Entry,    // a whole number read as the Interval Parameters dialog reads its entries:
              // blanks around it ignored, an optional '+', decimal digits; unsigned 32-bit
              // when low is 0, signed 16-bit when low is -32768
    Choice,   // one of `choices`, by its text
};

// Parameter values by name (the CLI's names). Numbers (flags as 0 and 1) and choice
// texts; a name not set takes its default at Complete.
class Values {
public:
    Values() = default;
    Values& set(const std::string& name, double value);
    Values& setText(const std::string& name, std::string text);  // Type::Choice
    bool has(const std::string& name) const;
    double number(const std::string& name) const;  // 0 when not set
    bool flag(const std::string& name) const { return number(name) != 0; }
    const std::string& text(const std::string& name) const;  // "" when not set
    const std::map<std::string, double>& numbers() const { return numbers_; }
    const std::map<std::string, std::string>& texts() const { return texts_; }

private:
    std::map<std::string, double> numbers_;
    std::map<std::string, std::string> texts_;
};

struct Parameter {
    const char* name;           // the CLI option without dashes ("log-scale"); Python: '-' -> '_'
    Type type;
    const char* value;          // the help's name of the value ("X", "N", "FILE"); "" for a flag
    const char* help;           // the help line: what it sets, its range and default
    double low = 0, high = 0;   // the accepted range, inclusive (Real, Integer, Entry)
    double defaultValue = 0;    // when not given (a flag: 0, off); see also defaultFor
    // A default that depends on the input (the Interval's spreading of Length over the
    // signal) or on the values of the parameters before it (the spectrogram's hop, a
    // quarter of its window); null: defaultValue.
    double (*defaultFor)(const CVarnel& input, const Values& before) = nullptr;
    bool required = false;      // no default: a run without it is refused (`missing`)
    // The CLI's refusal of a value outside [low, high] (Real) or not among `choices`
    // (Choice); Integer and Entry word theirs from the range. "" when none is
    // specified (then "--NAME takes ..." from the range or the choices).
    const char* outOfRange = "";
    const char* missing = "";   // the CLI's refusal when a required parameter is not given
    // The workbench's dialog: its refusal of the entry, "" when the dialog has none.
    const char* dialogRefusal = "";
    // The workbench's result notes: the key this value is noted under ("" when not
    // noted); with noteInverted a flag is noted as 1 when off (the histogram's
    // "signal" is the opposite of "differences").
    const char* note = "";
    bool noteInverted = false;
    // Stated as a number in the meta of the CLI's --export (the effective value,
    // defaults included).
    bool exportMeta = false;
    // A flag that selects a variant of the operation (the full tree's "complete"): the
    // usage names it first, the help's option list last.
    bool variant = false;
    // A flag the workbench asks as a Yes/No question instead of a dialog; the answer
    // that sets the flag is No when questionYesClears (else Yes).
    const char* question = "";
    bool questionYesClears = false;
    std::vector<std::string> choices = {};  // Type::Choice
    // A rule on the value beyond its range (a power of two), checked with the range:
    // its usage refusal, or null when the value is accepted.
    const char* (*rule)(double value) = nullptr;
};

// ---- what an operation accepts and makes ----

enum class Input {
    Signal,       // a PCM signal (8 or 16 bits, mono or stereo)
    Stereo,       // a PCM signal of two channels ("Only 2 Channels" otherwise)
    MaximaTree,   // a tree document of a maxima tree or skeleton (kinds 0, 1)
};

enum class ResultKind {
    InPlace,       // edits the input's samples; no new document
    Signal,        // a new signal document
    TreeDocument,  // a new tree document (maxima tree, skeleton, full tree)
    Numbers,       // numbers written to a file, not a document (Operation::numbers)
};

// How the workbench asks for the parameters before it runs the operation.
enum class Form {
    None,             // runs at once
    SmoothingDialog,  // the smooth level dialog (level, derivative)
    IntervalDialog,   // the Interval Parameters dialog (first, length, interval, levels, log scale)
    Question,         // the Yes/No question of its one flag parameter
    LevelRow,         // a double-click on a level row of a maxima tree (left: smooth, right: linear)
};

// A command of the workbench's menus that runs the operation, with the values that
// the command fixes (Complete Full Tree is the full tree with "complete" set).
struct MenuCommand {
    int id;                 // the command number (menus, accelerators, toolbar)
    const char* text;       // menu text with its '&' mnemonic; without the '&' it names the
                            // command in history and notes ("Maxima Tree")
    const char* prompt;     // status-bar prompt, then "\n" and the tooltip
    const char* popup;      // "Edit" or "Test"
    int place;              // order within the popup (hundreds: separated groups)
    const char* keys = "";  // accelerator in portable text ("Ctrl+L"); "" none
    int toolbarSlot = 0;    // 0: no button
    const char* icon = "";  // the toolbar picture's name (app/Icons.h), "" none
    Values preset = {};
};

// ---- results ----

// What one run leaves: nothing (an in-place edit, or a refusal after its message was
// shown), a result buffer that CVarnel::AdoptResult takes (doubles with format tag 1,
// or a tree document), a finished signal that CVarnel::AdoptSignal takes over, or the
// numbers of a ResultKind::Numbers operation.
struct Output {
    enum class Kind { Nothing, Result, Signal, Numbers };
    Kind kind = Kind::Nothing;
    HeapBlock block;
    NumberArray array;  // Kind::Numbers
    bool empty() const { return block.empty(); }
};

// The notes a result carries: what the workbench keeps beside the result document and
// the CLI's --export states in its meta.
struct Notes {
    std::string command;  // the workbench's name of the command ("Smooth Level")
    // The values as the workbench notes them (Parameter::note), in table order.
    std::vector<std::pair<std::string, double>> parameters;
    // The effective values the export's meta states (Parameter::exportMeta).
    std::vector<std::pair<std::string, double>> meta;
    // Where an interval analysis's stretch lay in the source: its first sample, its
    // spacing and its number of samples (0: the whole source).
    std::uint32_t first = 0, interval = 1;
    std::uint32_t length = 0;
};

struct Result {
    // The new document holding the result, as Save writes it once adopted; null for
    // an in-place edit (the input record was edited) and after a refusal.
    std::unique_ptr<CVarnel> document;
    bool refused = false;       // the operation refused (its message has been shown)
    ResultNumbers numbers;      // kept only when Run was asked to keep them
    Notes notes;
    // A ResultKind::Numbers run's numbers (its rows read the input, which must outlive
    // them unchanged).
    NumberArray array;
};

// ---- the table ----

struct Operation {
    const char* name;        // the command name: "smooth-level"
    const char* summary;     // one line, for help, the man page and docstrings
    Input input;
    std::vector<Parameter> parameters;
    ResultKind result;
    // The columns of the numbers the operation keeps before scaling them into 16-bit
    // samples, in order (empty: it keeps none); the CLI's --export and the NPY export
    // write them.
    std::vector<std::string> numberColumns;
    // Runs the operation on `record` with completed, checked values. An in-place edit
    // changes the record; any other leaves the record's samples as they were.
    Output (*apply)(CVarnel& record, const Values& values);
    // The result built straight into a new document's signal, for a front end that
    // saves it at once (a signal result would otherwise hold eight bytes a sample);
    // false after its refusal was shown. Null: adopt what apply leaves.
    bool (*applyToSignal)(CVarnel& record, const Values& values, CVarnel& signal) = nullptr;
    // A check of the values against the input beyond each one's range; the refusal
    // text (shown as a message, not a usage error), or null.
    const char* (*check)(const CVarnel& input, const Values& values) = nullptr;
    Form form = Form::None;
    std::vector<MenuCommand> menu = {};
    // The name the workbench's notes give a run not started from a menu command (the
    // CLI runs the plain entry): the first menu command's name by default.
    const char* notesName = "";
    // The CLI writes the usage's input as "INPUT"; this is said after the usage line's
    // end ("INPUT a maxima tree or skeleton"), "" when nothing is.
    const char* inputNote = "";
    // ResultKind::Numbers: the layout of its numbers.
    NumberLayout numbers = {};

    const Parameter* parameter(const std::string& wanted) const;
    bool keepsNumbers() const { return !numberColumns.empty(); }
};

const std::vector<Operation>& Operations();
const Operation* FindOperation(const std::string& name);
// The operation a workbench command number runs, with the command's entry; null when
// no operation has that number.
const Operation* OperationOfCommand(int id, const MenuCommand** command = nullptr);

// ---- checking and running ----

struct Refusal {
    enum class Kind {
        Usage,    // a value the CLI does not accept (exit status 2, the usage follows)
        Refused,  // the operation refuses the values for this input (its message; status 1)
    };
    Kind kind;
    std::string text;  // exactly as the CLI words it
};

// Reads one value from its text as the CLI does, into `values`; the refusal otherwise.
// A flag's text is ignored (it is set).
std::optional<Refusal> ReadValue(const Parameter& parameter, const std::string& text, Values& values);

// The values with every parameter not given set to its default for this input (a
// preset of a menu command applied first by the caller).
Values Complete(const Operation& operation, const Values& given, const CVarnel& input);

// Checks completed values: a value outside its range or of the wrong kind, a required
// one missing, the operation's own check against the input. Nothing when they are
// accepted. Values not read from text (Python's) are checked against the same ranges
// with the same words.
std::optional<Refusal> Check(const Operation& operation, const Values& values, const CVarnel& input);

// Checks one value of `values` against its parameter's type and range, as Check does;
// nothing when it is accepted or not given.
std::optional<Refusal> CheckValue(const Parameter& parameter, const Values& values);

// The notes of a run with completed values, named as the workbench names `command`
// (null: the operation's notes name).
Notes NotesOf(const Operation& operation, const Values& values, const MenuCommand* command = nullptr);

// Runs the operation on `input` with completed, checked values, as varnel-cli runs
// it: its messages and progress go through the installed platform services
// (platform/Services.h). The operation runs with `settings` (threads, dither seed; the
// input's own are restored after it), and the result document carries them. With
// keepNumbers the numbers the operation keeps are returned with the result. A failure
// throws (platform/Failure.h); only an in-place edit changes `input`.
Result Run(const Operation& operation, CVarnel& input, const Values& values, const EngineSettings& settings,
           bool keepNumbers = false);

}  // namespace varnel::ops
