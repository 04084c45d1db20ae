#pragma once
// View > Link Views on the active document: a result (a tree made from a stretch, or a
// signal as long as its source) locks its views' zoom and scroll to its source's; on a
// source it turns the link of all its results on or off together.
class ShownDocument;

bool LinkViewsPossible(const ShownDocument& document);
bool LinkViewsChecked(const ShownDocument& document);
void ToggleLinkViews(ShownDocument& document);
