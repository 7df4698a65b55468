#pragma once

namespace vigilo {

// The windows and the printouts ask for the Windows Japanese fonts by name;
// where they are missing, the IPA fonts stand in (they ship no aliases for
// those names).
void InstallFontSubstitutions();

} // namespace vigilo
