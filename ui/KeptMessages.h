#pragma once
// The informational boxes of the tree analyses ("Huge size: ...", "New Huge size: ...",
// "Ready. Huge size: ...") stop the user two or three times before every tree. With
// the setting on, KeptMessages keeps them for the result's notes and status line
// instead of showing them; every other message goes on to the sink it replaces. The
// setting is off by default: the boxes are shown.
#include <string>
#include <vector>

#include "platform/Services.h"

namespace varnel::ui {

// Whether the informational boxes are kept instead of shown (for the whole program).
bool InformationKept();
void SetInformationKept(bool kept);

// Whether the text is one of the informational boxes that may be kept.
bool IsInformation(const std::string& text);

}  // namespace varnel::ui

// For its lifetime, routes the calling thread's messages through itself: with the
// setting on, informational boxes are appended to `kept`.
class KeptMessages : public varnel::Messages {
public:
    explicit KeptMessages(std::vector<std::string>& kept);
    Answer show(const std::string& text, Buttons buttons, Icon icon) override;

private:
    std::vector<std::string>& kept_;
    varnel::Messages& next_;
    varnel::ScopedMessageSink route_;
};
