#pragma once
/// Opening the first window on Mesa spends most of its time mapping and
/// relocating the GL driver's libraries (libGL, then the DRI driver, which
/// brings in LLVM for llvmpipe: about 20 ms on a quiet machine). None of that
/// needs the display, so a window run starts it on a worker at once, and the
/// window that opens a moment later finds the libraries in memory.
///
/// Only a hint: when a library is missing or the driver picked is another one,
/// nothing changes but a few mapped pages. Headless runs never call it.
namespace bl::gl_driver_preload {

/// Loads SDL on the calling thread (the window needs it first), then starts
/// mapping the GL driver on a worker. Call once, on the game thread, before
/// anything else opens libraries; later calls do nothing.
void start();
/// Waits until the worker is done (GlWindow::open calls it before SDL opens
/// the GL library, so the two never map it at once).
void wait();

}  // namespace bl::gl_driver_preload
