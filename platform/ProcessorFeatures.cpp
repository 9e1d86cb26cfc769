/*
 * Asks the processor at run time on x86; other builds answer false.
 */
#include "platform/ProcessorFeatures.h"

bool ProcessorFeatures::hasAvx2AndFma()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}
