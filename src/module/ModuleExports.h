#pragma once

#include <cstdint>

// The module's three entry points. Every argument is pointer-sized; the
// calling convention is the host's: __stdcall on 32-bit Windows, the platform
// default elsewhere. An error inside DBSync or Ex_F_ParametroPCP is not caught
// by them: it reaches the caller as a C++ exception (std::exception).
#if defined(_WIN32) && !defined(_WIN64)
#define PCP_CALL __stdcall
#else
#define PCP_CALL
#endif

#if defined(_WIN32)
#define PCP_EXPORT __declspec(dllexport)
#else
#define PCP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// connection: the native handle of the host's open ERP connection.
PCP_EXPORT void PCP_CALL DBSync(std::intptr_t ignored1, std::intptr_t connection,
                                std::intptr_t ignored3);
// Only the low byte of modal is read: non-zero shows the window modally.
PCP_EXPORT void PCP_CALL Ex_F_ParametroPCP(std::intptr_t ignored, std::intptr_t modal);
PCP_EXPORT void PCP_CALL LibExit();
}

using DBSyncFunction = void(PCP_CALL*)(std::intptr_t, std::intptr_t, std::intptr_t);
using ExFParametroPCPFunction = void(PCP_CALL*)(std::intptr_t, std::intptr_t);
using LibExitFunction = void(PCP_CALL*)();
