#pragma once
// Message boxes of the workbench: modal QMessageBoxes with the caption "Varnel" over
// the active window.
#include "platform/Messages.h"

namespace varnel {

class QtMessages final : public Messages {
public:
    Answer show(const std::string& text, Buttons buttons, Icon icon) override;
};

}  // namespace varnel
