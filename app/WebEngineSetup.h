#pragma once

// What the web engine needs before the application object exists: the report URL scheme
// registered, the shared OpenGL contexts, and the engine initialised. The report view, the PDF
// export and every program that shows or prints reports go through here.
namespace WebEngineSetup {

// Call once, before the application object is constructed. Returns true when it switched the
// web engine's sandbox off because the process runs as root (the engine refuses its sandbox
// for root and would end the process when the first page starts).
bool prepare();

} // namespace WebEngineSetup
