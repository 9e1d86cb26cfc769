#pragma once

#include <QtGlobal>

class QProcess;

// Limits that the kernel enforces on a program started through a QProcess, from its first
// instruction on: its processor time, the memory it may make its own, and no core file when
// it is ended for passing one. What outside input makes a program spend cannot pass them,
// whatever the program's own checks miss.
//
// The program also cannot outlive this process, nor reach what this process has open:
// - it is killed when this process dies, however that happens (a SIGKILL included), also when
//   this process died while the program was being started. The kernel sends that signal when
//   the *thread* that started the program ends, not the process: start programs under these
//   limits only from a thread that lives as long as they should (the GUI thread), never from
//   a worker thread that may end first;
// - it gets only its standard input, output and error: every other descriptor this process
//   has open (sockets, pipes, files, shared memory) is closed at its start, including those
//   that a library opened without close-on-exec. Where close_range is refused (kernels before
//   5.11, container profiles older than the call), the child marks the descriptors that
//   /proc/self/fd lists, one system call for each. Where /proc cannot be opened either, it
//   marks every number up to the soft limit on descriptors, open or not: one system call for
//   each, about 1 µs apiece, while the starting thread waits and counted in the program's
//   processor time; at the 1,048,576 of many containers, about 1.1 s for each start.
//
// The child runs on a stack of 4 KiB that Qt takes from the starting thread's frame: programs
// that start others under these limits are linked with -z now, so that no first call of a C
// library function in the child runs the dynamic linker's lookup on that stack.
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

    // Makes `process` start its program under these limits; call just before starting it, on
    // the thread that starts it. Replaces any child process modifier set on `process` before.
    void applyTo(QProcess& process) const;
};
