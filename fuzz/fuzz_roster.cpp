#include "store/files/DataFiles.h"
#include "FuzzSupport.h"

using namespace vigilo;
using namespace vigilo::fuzz;

// Whatever the reader accepts, writing it and reading it back gives the same
// roster, and writing that again gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Model m = freshModel();
    writeInput(m.rosterPath(), data, size);
    try {
        LoadRoster(m);
    } catch (const VigiloError &) {
        require(m.isUnwritable(DataFile::Roster), "a failed read left the file writable");
        return 0;
    }
    SaveRoster(m);
    const QByteArray written = readBack(m.rosterPath());

    Model again = freshModel();
    LoadRoster(again);
    require(again.TeacherRoster == m.TeacherRoster, "roster changed on the way through the file");
    SaveRoster(again);
    require(readBack(m.rosterPath()) == written, "second write differs");
    return 0;
}
