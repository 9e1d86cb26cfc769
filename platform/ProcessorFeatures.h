#pragma once

// What the processor the program runs on can execute.
class ProcessorFeatures
{
public:
    // True when the processor (and the system) runs AVX2 and FMA instructions.
    static bool hasAvx2AndFma();
};
