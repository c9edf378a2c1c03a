// Fontconfig points at its patterns by offset, so the leak checker takes them for lost.
// The bus library, which Qt loads on a real display, keeps a table of its own until the end.
extern "C" [[gnu::weak]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// The count of suppressed leaks would appear on a program's standard error.
extern "C" [[gnu::weak]] const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
