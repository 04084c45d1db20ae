/*
 * Whether a document maps onto a source decides its role: if it does, its own linkViews flag is
 * used; otherwise the commands work on the flags of the results linked to it.
 */
#include "ui/LinkCommands.h"

#include "ui/CVarnelView.h"
#include "ui/ViewLinks.h"

namespace {

// The documents made from `source` whose axis maps onto it.
template <class Each>
void EachResult(const ShownDocument& source, Each each) {
    for (ShownDocument* doc : ViewLinks::Documents())
        if (doc->links.source == &source && MapToSource(*doc)) each(*doc);
}

}  // namespace

bool LinkViewsPossible(const ShownDocument& document) {
    if (MapToSource(document)) return true;
    bool any = false;
    EachResult(document, [&](ShownDocument&) { any = true; });
    return any;
}

bool LinkViewsChecked(const ShownDocument& document) {
    if (MapToSource(document)) return document.links.linkViews;
    bool all = true, any = false;
    EachResult(document, [&](ShownDocument& r) {
        any = true;
        all = all && r.links.linkViews;
    });
    return any && all;
}

void ToggleLinkViews(ShownDocument& document) {
    if (MapToSource(document)) {
        document.links.linkViews = !document.links.linkViews;
        return;
    }
    // Decided once, before any flag changes. With one result on and one off, the check reads
    // false, so both go on; the next toggle turns both off.
    const bool on = !LinkViewsChecked(document);
    EachResult(document, [&](ShownDocument& r) { r.links.linkViews = on; });
}
