/*
 * Lowers the soft file-size limit and restores it on destruction; the hard limit stays, so raising
 * it back needs no privilege.
 */
#include "support/FileSizeLimit.h"

#include "platform/ProcessSignals.h"

#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Comes before the limit drops, since SIGXFSZ ends a process by default.
    ProcessSignals::ignoreFileSizeLimitSignal();
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_active)
        return;
    // Read afresh so the hard limit is written back unchanged.
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
