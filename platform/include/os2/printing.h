#pragma once
/// The system has one printer, which writes each document as a PDF file into the spool directory.

#include <os2/graphics.h>

#include <string>
#include <vector>

constexpr ULONG PRQ3_TYPE_APPDEFAULT = 0x0004;

struct PRQINFO3 {
    std::string name;
    ULONG fsType;
    /// A printed document is a job until it is taken out of the spool directory.
    ULONG cJobs;
};

constexpr ULONG HCAPS_CURRENT = 0x0001;

/// A paper form, with its printable size in pixels.
struct HCINFO {
    std::string name;
    LONG xPels;
    LONG yPels;
    ULONG flAttributes;
};

constexpr LONG DEVESC_STARTDOC = 8150;
constexpr LONG DEVESC_ENDDOC = 8151;
constexpr LONG DEVESC_NEWFRAME = 16300;

std::vector<PRQINFO3> SplEnumQueue();
/// A document that is not ended is discarded along with the context and its spaces.
HDC DevOpenPrinterDC(std::string_view queue);
std::vector<HCINFO> DevQueryHardcopyCaps(HDC printer);
/// `name` is the document's, for DEVESC_STARTDOC.
BOOL DevEscape(HDC printer, LONG code, std::string_view name = {});
