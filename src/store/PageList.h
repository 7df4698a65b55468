#pragma once

#include "store/Model.h"

namespace vigilo {

// The pages of the current grade as a list: what adding, removing and
// blanking a page does to the names, cells and day captions of the model.

// One page named kNewPageName, shown first, its name column filled from the
// roster of CurrentGrade. Used where a grade has no page to show.
void StartWithOneNewPage(Model &m);

// After a page file was read only in part: a name beyond kMaxPages has no
// page behind it, and a grade left without pages gets one new page.
void KeepPagesUsable(Model &m);

// Appends a page named kNewPageName and returns its index. The caller checks
// the limit first; a full list throws RangeError.
int AppendNewPage(Model &m);

// Removes page (0-based) and shifts the later pages down; the slot freed at
// the end is emptied. Returns the page to show next: the one before, or the
// first. The only page cannot be removed (RangeError): it is blanked instead.
int RemovePage(Model &m, int page);

// The only page made new again: named kNewPageName, no day captions, its
// period columns empty and its name column filled from the roster.
void BlankOnlyPage(Model &m);

// Everything one page holds: what an undone edit puts back.
struct PageState {
    QString name;
    PageGrid cells;
    DayCaptions extras;
    bool operator==(const PageState &) const = default;
};
PageState PageStateOf(const Model &m, int page);
// The page (0..page count - 1) takes the state's name, cells and captions.
void RestorePageState(Model &m, int page, const PageState &state);
// Puts a page back at index page (0..page count), the later pages moving up
// by one. A full list throws RangeError.
void InsertPage(Model &m, int page, const PageState &state);

} // namespace vigilo
