// Export macro of the platform layer (libSonPlatform.so).
#pragma once
#if defined(PLAT_BUILDING)
#define PLAT_API __attribute__((visibility("default")))
#else
#define PLAT_API
#endif
