#pragma once

#include <QtGlobal>

class QProcess;

// Limits that the kernel enforces on a program started through a QProcess, from its first
// instruction on: its processor time, the memory it may make its own, and no core file when
// it is ended for passing one. What outside input makes a program spend cannot pass them,
// whatever the program's own checks miss.
struct ChildProcessLimits
{
    // Both limits must be given: a limit of 0 would end every program before it runs.
    ChildProcessLimits(int processorSeconds, qint64 memoryBytes)
        : processorSeconds(processorSeconds)
        , memoryBytes(memoryBytes)
    {
    }

    // Processor time; past it the program is ended (by a signal the program cannot ignore a
    // second later).
    int processorSeconds;
    // Memory the program may map writable and private (its heap, its threads' stacks, its
    // libraries' data); allocations past it fail. Reserved address space that it never writes
    // does not count.
    qint64 memoryBytes;

    // Makes `process` start its program under these limits; call before starting it.
    void applyTo(QProcess& process) const;
};
