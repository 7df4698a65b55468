/*
 * Settings fuzz target: reading takes no try block because it must not throw, the grade read must
 * lie in 1..kGrades, and the fields sameSettings compares must survive a save and reload, with the
 * second save writing the same bytes.
 */
#include "FuzzSupport.h"
#include "store/files/Settings.h"

using namespace vigilo;
using namespace vigilo::fuzz;

namespace {
// Only the fields listed here take part in the round-trip check.
bool sameSettings(const Model &a, const Model &b)
{
    return a.WindowLeft == b.WindowLeft && a.WindowTop == b.WindowTop
           && a.WindowHeight == b.WindowHeight && a.NumberLeft == b.NumberLeft
           && a.NumberTop == b.NumberTop && a.SubjectLeft == b.SubjectLeft
           && a.SubjectTop == b.SubjectTop && a.CurrentGrade == b.CurrentGrade
           && a.UserMarkTexts == b.UserMarkTexts && a.printSettings == b.printSettings;
}
} // namespace

// Reading never fails; the values read survive a save in place and a second
// read, and a second save changes no byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const AppPaths paths{dataDir(), dataDir() + QStringLiteral("vigilo.ini"),
                         dataDir() + QStringLiteral("vigilo.hlp")};
    // The input is written to the settings path before any load, so the first read sees the raw
    // fuzz bytes.
    writeInput(paths.settingsPath, data, size);

    Model m;
    LoadSettings(m, paths, 539);
    require(m.CurrentGrade >= 1 && m.CurrentGrade <= kGrades, "grade out of range");
    SaveSettings(m);
    // SaveSettings takes no path, yet its output is read back from paths.settingsPath, so the save
    // writes where the load read.
    const QByteArray written = readBack(paths.settingsPath);

    Model again;
    // Both loads pass the same paths and the same third argument, so the two reads differ only in
    // the file's bytes.
    LoadSettings(again, paths, 539);
    require(sameSettings(m, again), "settings changed on the way through the file");
    SaveSettings(again);
    require(readBack(paths.settingsPath) == written, "second save differs");
    return 0;
}
