#pragma once

#include "tracking/DetectionKernels.h"

#include <QByteArray>
#include <QString>

// The build of the face detector and the landmark predictor that this process runs.
//
// Both are dlib templates compiled in our own code, so the compiler's target decides whether
// they use AVX2 and FMA, which makes them about a quarter faster. They are built twice, each
// build in a shared library of its own with hidden symbols bound inside it: the baseline for
// any x86-64 processor ("libpalvento-detection-baseline.so") and the AVX2 one for processors
// with AVX2 and FMA ("libpalvento-detection-avx2.so"). Kept apart like this, the two builds
// never share a template instantiation, so no AVX2 instruction can reach a processor without
// it. The variant is chosen once per process, from the processor or from the environment
// variable PALVENTO_DETECTION_VARIANT ("baseline" or "avx2"; for tests and measurements), and
// named once in the diagnostics log. The library is looked for in the program's "../lib"
// folder (the bundle's Palvento/lib), beside the program, and in the build tree's, so the
// application, its tools and the tests find it alike.
class DetectionVariant
{
public:
    enum class Kind { Baseline, Avx2 };

    struct Choice
    {
        Kind kind = Kind::Baseline;
        QString note; // why a request was not followed; empty when it was, or none was made
    };

    // The variant for the value of PALVENTO_DETECTION_VARIANT (empty: not set) on a processor
    // with or without AVX2 and FMA. An unknown value is noted and the processor decides; AVX2
    // asked for on a processor without it is noted and the baseline taken.
    static Choice choose(const QByteArray& requested, bool processorHasAvx2AndFma);

    // "baseline" or "avx2", the names the environment variable takes.
    static QString name(Kind kind);
    static QString libraryFileName(Kind kind);

    // The chosen variant's library, loaded on the first call from any thread; the baseline when
    // the AVX2 library cannot be loaded; null when neither can (the reasons are in the log).
    static const DetectionKernels::Library* library();
    // The library file that library() looks for first: the one to name when none loads. Makes
    // the process's choice (and loads the library) if library() has not been called yet.
    static QString wantedLibraryFileName();
};
