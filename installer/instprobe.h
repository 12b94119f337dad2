#pragma once
/* The installation library's one entry point, callable from C. The setup program loads
 * instprobe, calls ISDLL4ORVKIT200 once and acts on the DirectX version code it returns
 * (major version in the high byte, minor in the low byte; 0 for none). Each call probes again
 * and rewrites "DXVER" in the machine-wide settings file; nothing else is exported. */

#include <stdint.h>

#if defined(_WIN32)
#define INSTPROBE_EXPORT __declspec(dllexport)
#else
#define INSTPROBE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

INSTPROBE_EXPORT int32_t ISDLL4ORVKIT200(void);

#ifdef __cplusplus
}
#endif
