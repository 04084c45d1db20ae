#pragma once
// The messages of an analysis run inside a host, which has no window for them: they
// are kept, and a run that gives no features prints them on stderr. Questions get the
// answer a plain OK press would give (Yes for Yes/No).
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace varnel::vamp {

class PluginMessages final : public Messages {
public:
    struct Entry {
        std::string text;
        Icon icon;
    };
    Answer show(const std::string& text, Buttons buttons, Icon icon) override {
        entries_.push_back({text, icon});
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace varnel::vamp
