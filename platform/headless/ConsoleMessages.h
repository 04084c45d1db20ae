#pragma once
// Message boxes without a window: each text is printed (informational texts and
// questions to `out`, texts with a warning or error icon, such as refusals, to
// `err`) and collected; questions are answered from a script of answers, falling back
// to a default.
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace varnel {

class ConsoleMessages final : public Messages {
public:
    // Either stream may be null: those texts are then only collected.
    explicit ConsoleMessages(std::ostream* out, std::ostream* err = nullptr);

    Answer show(const std::string& text, Buttons buttons, Icon icon) override;

    // Answers given to the next questions, in order.
    void script(std::initializer_list<Answer> answers);
    void script(Answer answer) { scripted_.push_back(answer); }
    // Answer to a Yes/No question when the script is empty (OK/Cancel questions are
    // answered OK).
    void setDefaultYesNo(Answer answer) { defaultYesNo_ = answer; }
    // Informational boxes and questions are not printed (warnings and errors still are).
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Where informational texts and questions go from now on.
    void setOut(std::ostream* out) { out_ = out; }
    // Called before each text is printed (a progress line takes itself off the screen).
    void setBeforeText(std::function<void()> before) { before_ = std::move(before); }

    const std::vector<std::string>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    std::ostream* out_;
    std::ostream* err_;
    std::deque<Answer> scripted_;
    Answer defaultYesNo_ = Answer::Yes;
    bool quiet_ = false;
    std::vector<std::string> shown_;
    std::function<void()> before_;
};

}  // namespace varnel
