/*
 * Fuzz target for the reader of page file 1. Input it rejects must leave that file marked
 * unwritable. Input it accepts must give a page count from 1 to kMaxPages and keep page names, day
 * captions, cells and the current page through a save and reload, with a second save writing the
 * same bytes.
 */
#include "store/files/DataFiles.h"
#include "FuzzSupport.h"

using namespace vigilo;
using namespace vigilo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Model m = freshModel();
    writeInput(m.pagePath(1), data, size);
    try {
        LoadPages(m, 1);
    } catch (const VigiloError &) {
        require(m.isUnwritable(DataFile::Pages1), "a failed read left the file writable");
        return 0;
    }
    // Checked after the load and before any save, so the reader itself must clamp or reject a bad
    // count.
    require(m.pageCount() >= 1 && m.pageCount() <= kMaxPages, "page count out of range");
    SavePages(m, 1);
    const QByteArray written = readBack(m.pagePath(1));

    Model again = freshModel();
    LoadPages(again, 1);
    require(again.PageNames == m.PageNames, "page names changed on the way through the file");
    require(again.PageExtras == m.PageExtras, "day captions changed on the way through the file");
    require(again.PageCells == m.PageCells, "cells changed on the way through the file");
    require(again.CurrentPage == m.CurrentPage, "current page changed");
    SavePages(again, 1);
    require(readBack(m.pagePath(1)) == written, "second write differs");
    return 0;
}
