#pragma once
/// Extended attributes, and their typed values. Whatever reads gives null for any failure.

#include <os2/extended_attributes.h>

/// The record, its name and its value are heap blocks.
struct EARECORD {
    BYTE flags;
    BYTE nameLength;
    USHORT valueLength;
    PSZ name;
    BYTE* value; ///< null for an empty value
};

struct EACHAIN {
    EARECORD* record;
    EACHAIN* next;
};

extern "C" {

BOOL eaFreeRecord(EARECORD* record);
void eaFreeChain(EACHAIN* chain);

EACHAIN* eaReadAllByPath(PCSZ path);
EACHAIN* eaReadAllByHandle(HFILE file);
/// The index counts from 1.
EARECORD* eaReadIndexByPath(PCSZ path, ULONG index);
EARECORD* eaReadIndexByHandle(HFILE file, ULONG index);
/// The name must have its stored case.
EARECORD* eaReadNamedByPath(PCSZ path, PCSZ name);
EARECORD* eaReadNamedByHandle(HFILE file, PCSZ name);

/// Stops at the first error.
APIRET eaWriteAllByPath(PCSZ path, const EACHAIN* chain);
APIRET eaWriteAllByHandle(HFILE file, const EACHAIN* chain);
/// A record without a value deletes the attribute.
APIRET eaWriteByPath(PCSZ path, const EARECORD* record);
APIRET eaWriteByHandle(HFILE file, const EARECORD* record);
APIRET eaDeleteByPath(PCSZ path, PCSZ name);

/// The bytes that all attributes take as a list of full entries; 0 when there are none or they cannot be read.
ULONG eaSizeAll(PCSZ path);

/// 0 for no record or no value.
USHORT eaValueType(const EARECORD* record);
/// A heap copy of the text of an EAT_ASCII value; null for an empty one.
PSZ eaAsciiText(const EARECORD* record);
/// An empty or null text gives a record without a value. Null when the name or the text is too long.
EARECORD* eaMakeAscii(PCSZ name, PCSZ text);

/// The number of entries of an EAT_MVMT or EAT_MVST value. The other results may be null, here and below.
USHORT eaMultiCount(const EARECORD* record, USHORT* codePage, USHORT* type);
/// Points at the data of an entry, counted from 0.
const BYTE* eaMultiItem(const EARECORD* record, ULONG index, USHORT* codePage, USHORT* type, USHORT* length);
/// A heap text of the EAT_ASCII entries of an EAT_MVMT value that are not empty; null when there are none.
PSZ eaMultiJoin(const EARECORD* record, PCSZ separator);
/// An EAT_MVMT value with an entry for each piece of the text, empty ones included.
EARECORD* eaMakeMultiAscii(PCSZ name, PCSZ text, PCSZ separator, USHORT codePage);

/// Writes the text as the one entry of an EAT_MVMT value; an empty text deletes the attribute.
/// ERROR_EA_LIST_TOO_LONG when it does not fit one.
APIRET eaWriteTextByHandle(HFILE file, PCSZ name, PCSZ text);
/// Clears the buffer, reads an attribute's first text into it and sets `size` to its length with the NUL; also with
/// ERROR_BUFFER_OVERFLOW, so a null buffer asks for the size. ERROR_INVALID_DATA for a value that is no text and
/// ERROR_INVALID_EA_NAME for a missing one, but NO_ERROR, with `size` as it was, for a file that never had attributes.
APIRET eaReadTextByPath(PCSZ path, PCSZ name, PSZ buffer, ULONG* size);
}
