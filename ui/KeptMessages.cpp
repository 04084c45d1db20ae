/*
 * Holds the program-wide setting and the message sink that diverts recognised informational boxes
 * into a list, answering Ok on the user's behalf.
 */
#include "ui/KeptMessages.h"

namespace varnel::ui {

namespace {
bool informationKept = false;
}

bool InformationKept() { return informationKept; }
void SetInformationKept(bool kept) { informationKept = kept; }

bool IsInformation(const std::string& text) {
    for (const char* prefix : {"Huge size: ", "New Huge size: ", "Ready. Huge size: "})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace varnel::ui

// next_ must pick up the current sink before route_ installs this object; in the other order show
// would forward to itself without end.
KeptMessages::KeptMessages(std::vector<std::string>& kept)
    : kept_(kept), next_(varnel::messages()), route_(this) {}

KeptMessages::Answer KeptMessages::show(const std::string& text, Buttons buttons, Icon icon) {
    if (varnel::ui::InformationKept() && buttons == Buttons::Ok && varnel::ui::IsInformation(text)) {
        // "%d\n": the line feed ends the box's text, not the note.
        kept_.push_back(!text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text);
        return Answer::Ok;
    }
    return next_.show(text, buttons, icon);
}
