#pragma once
/// Environments as lists that can be changed. A block is a row of NAME=value texts, ended by an empty one.

#include <os2/errors.h>

struct DOSHENVLIST {
    ULONG count;
    /// Heap texts in a heap array. An empty block gives no array, and a list without one is an invalid parameter.
    PSZ* entries;
};

APIRET doshSplitEnvBlock(PCSZ block, DOSHENVLIST* list);
/// ERROR_BAD_ENVIRONMENT when the process has no variables.
APIRET doshCopyProcessEnv(DOSHENVLIST* list);
/// Finds the place of a variable by its name or by NAME=anything, without regard to case; null when it has none.
PSZ* doshLookupEnvEntry(const DOSHENVLIST* list, PCSZ name);
/// Stores a copy of NAME=value, in place of the entry of that name if there is one.
APIRET doshPutEnvEntry(DOSHENVLIST* list, PCSZ entry);
/// The block is the caller's to free(). `size` may be null.
APIRET doshJoinEnvBlock(const DOSHENVLIST* list, PSZ* block, ULONG* size);
APIRET doshFreeEnvList(DOSHENVLIST* list);
