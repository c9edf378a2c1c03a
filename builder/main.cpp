/*
 * Runs the builder and returns its result as exit code.
 */
#include "builder/dvcpm.h"

int main()
{
    return static_cast<int>(runBuilder());
}
