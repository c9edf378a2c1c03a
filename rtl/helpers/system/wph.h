#pragma once
/// The desktop's table of handles for files and directories. It is stored in a profile, cut into numbered blocks, and
/// holds drive records and a tree of named nodes. A table that ends inside a record is refused as a whole.

#include <os2/profiles.h>

/// A file's handle is this plus the 16-bit handle of its node.
constexpr ULONG WPH_FILE_SYSTEM_KIND = 0x30000;

/// What wphHandleOfPath gives in place of a handle.
constexpr LONG WPH_NO_HANDLE = 0;
constexpr LONG WPH_NO_SUCH_PATH = -1;
constexpr LONG WPH_NO_TABLE = -2;

extern "C" {

/// Gives the name of the application that holds the active table, cut to fit.
BOOL wphActiveHandlesApp(HINI profile, PSZ buffer, ULONG size);
/// Joins the blocks, up to the first missing number, in a heap block that the caller frees.
BOOL wphReadBlocks(HINI profile, PCSZ application, BYTE** table, ULONG* size);
/// Replaces the stored table in one step.
BOOL wphWriteBlocks(HINI profile, PCSZ application, const BYTE* table, ULONG size);

/// The handle of the node that a path leads to from a parent (0: from the top); 0 when there is none.
USHORT wphFindNode(const BYTE* table, ULONG size, USHORT parent, PCSZ path);
/// The handle of an object id or a path that `locations` knows, or else that of a path in the table of `handles`.
LONG wphHandleOfPath(HINI locations, HINI handles, PCSZ path);
/// The path is cut to fit.
BOOL wphPathOfHandle(HINI profile, ULONG handle, PSZ buffer, ULONG size);

/// Removes a node with those of its descendants that directly follow it. Returns the new size, which is the old one
/// when `node` is not a whole node record of the table.
ULONG wphRemoveNode(BYTE* table, BYTE* node, ULONG size);
/// The same for a drive record, whose nodes stay.
ULONG wphRemoveDrive(BYTE* table, BYTE* drive, ULONG size);
}

/// A heap block with a key's data, or null when there is no such key. `size` may be null.
PSZ wphGetKeyData(HINI profile, PCSZ application, PCSZ key, ULONG* size);
/// The same with the list of an application's keys.
PSZ wphGetKeyList(HINI profile, PCSZ application, ULONG* size);
/// Appends as much of a node's path as fits to the text in the buffer, and returns the node's record. Null, with the
/// buffer untouched, when the node or one above it is missing, or is its own ancestor.
const BYTE* wphBuildPath(const BYTE* table, ULONG size, USHORT node, PSZ buffer, ULONG bufferSize);
