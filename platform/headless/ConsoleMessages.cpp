/*
 * Each show records the text first, then settles the answer, then decides on printing, so neither
 * quiet mode nor a null stream changes what is recorded or answered.
 */
#include "platform/headless/ConsoleMessages.h"

#include <ostream>

namespace varnel {

ConsoleMessages::ConsoleMessages(std::ostream* out, std::ostream* err) : out_(out), err_(err) {}

void ConsoleMessages::script(std::initializer_list<Answer> answers) {
    scripted_.insert(scripted_.end(), answers.begin(), answers.end());
}

Messages::Answer ConsoleMessages::show(const std::string& text, Buttons buttons, Icon icon) {
    shown_.push_back(text);
    Answer answer = Answer::Ok;
    if (buttons != Buttons::Ok) {
        // Only real questions use up the script: an OK box shown between two questions leaves the
        // second answer in place.
        if (!scripted_.empty()) {
            answer = scripted_.front();
            scripted_.pop_front();
        } else {
            answer = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? defaultYesNo_ : Answer::Ok;
        }
    }
    bool problem = icon == Icon::Error || icon == Icon::Warning;
    std::ostream* stream = problem ? err_ : out_;
    // Quiet drops what is only told: informational boxes and the questions, which the
    // script or its default answers anyway.
    if (stream && !(quiet_ && !problem)) {
        if (before_) before_();
        *stream << text;
        // The empty test comes first because back() needs at least one character.
        if (text.empty() || text.back() != '\n') *stream << '\n';
        stream->flush();
    }
    return answer;
}

}  // namespace varnel
