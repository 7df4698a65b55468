#pragma once

#include <QString>

namespace vigilo {

// The windows and the printouts ask for the Windows Japanese fonts by name;
// where they are missing, the IPA fonts stand in (they ship no aliases for
// those names).
void InstallFontSubstitutions();

// The family the windows' text is set in: ＭＳ Ｐゴシック where it is
// installed, else its first installed stand-in. Asking for the installed
// family spares each window's first text the search for the missing name
// and then for its stand-in, a sort of every font on the machine each.
QString UiFamily();

} // namespace vigilo
