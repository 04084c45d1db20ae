#pragma once
// Message boxes. Every box carries the caption "Varnel". Informational results,
// refusals and fatal texts all reach the user through here.
#include <string>

namespace varnel {

class Messages {
public:
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    // Values of the answers as the boxes report them: OK 1, Cancel 2, Yes 6, No 7.
    enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Messages() = default;
    virtual Answer show(const std::string& text, Buttons buttons, Icon icon) = 0;

    // An informational OK box.
    Answer ok(const std::string& text) { return show(text, Buttons::Ok, Icon::None); }
    // A refusal that is not a failure ("Only 2 Channels"): an OK box with a warning icon.
    Answer refuse(const std::string& text) { return show(text, Buttons::Ok, Icon::Warning); }
};

inline constexpr const char* kMessageCaption = "Varnel";

}  // namespace varnel
