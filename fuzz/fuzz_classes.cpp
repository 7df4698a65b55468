/*
 * Fuzz target for the class file reader: input it rejects must leave the class file marked
 * unwritable, and input it accepts must keep its counts and records through a save and reload,
 * with a second save writing the same bytes.
 */
#include "store/files/DataFiles.h"
#include "FuzzSupport.h"

using namespace vigilo;
using namespace vigilo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Model m = freshModel();
    writeInput(m.classPath(), data, size);
    try {
        LoadClasses(m);
    } catch (const VigiloError &) {
        require(m.isUnwritable(DataFile::Classes), "a failed read left the file writable");
        return 0;
    }
    SaveClasses(m);
    const QByteArray written = readBack(m.classPath());

    Model again = freshModel();
    // The fresh model reads the file just saved; the byte check after its save reads m's path, so
    // both models use one file.
    LoadClasses(again);
    require(again.ClassCounts == m.ClassCounts, "counts changed on the way through the file");
    require(again.ClassTable == m.ClassTable, "records changed on the way through the file");
    SaveClasses(again);
    require(readBack(m.classPath()) == written, "second write differs");
    return 0;
}
