#pragma once
/// The container views of packages, files and pages. A row is a container's record; its texts belong to what it shows.

#include "builder/gui/records.h"

#include <os2/container.h>

#include <span>

struct CNRVIEW {
    /// Null for none.
    PCSZ title = nullptr;
    PFIELDINFO firstColumn = nullptr;
    HWND popupMenu = NULLHANDLE;
    HWND container = NULLHANDLE;
    ULONG columnCount = 0;
};

struct PackageRow : RECORDCORE {
    ULONG index;
    PCSZ vendor;
    PCSZ application;
    PCSZ name;
    PCSZ version;
    PCSZ target;
    ULONG files;
    ULONG size;
};

struct FileRow : RECORDCORE {
    PCSZ name;
    PCSZ sourceDirectory;
    PCSZ installPath;
    ULONG size;
    const FILERECORD* file;
};

struct PageRow : RECORDCORE {
    ULONG index;
    PCSZ type;
};

enum class ViewResult { Done, NothingGiven, NoMemory };

/// Turns the container into a details view with the view's title and columns.
void viewSetup(HWND container, const CNRVIEW& view);
// These fill in the view's title and columns and call viewSetup.
ViewResult viewSetupPackages(HWND container, CNRVIEW* view);
ViewResult viewSetupFiles(HWND container, CNRVIEW* view);
ViewResult viewSetupPages(HWND container, CNRVIEW* view);

// These append one row for each entry.
ViewResult viewFillPackages(HWND container, std::span<const PACKAGERECORD* const> packages);
ViewResult viewFillFiles(HWND container, const FileList& files);
ViewResult viewFillPages(HWND container, std::span<const SCPageTag* const> pages);

void viewUpdatePackage(HWND container, const PACKAGERECORD& package, PackageRow& row, bool redraw);
void viewUpdatePage(HWND container, const SCPageTag& page, PageRow& row, bool redraw);
void viewInvalidateAll(HWND container);

/// Removes and frees `count` rows from `first` on; with a count of 0, all rows.
void viewRemoveRecords(HWND container, PRECORDCORE first, USHORT count);
