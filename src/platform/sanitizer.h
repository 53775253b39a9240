// Whether this build runs under AddressSanitizer. GCC says so with __SANITIZE_ADDRESS__; Clang only
// through __has_feature. Code that must behave differently under the leak checker tests
// JIACHU_UNDER_ASAN (always defined, 0 or 1).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define JIACHU_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JIACHU_UNDER_ASAN 1
#endif
#endif
#ifndef JIACHU_UNDER_ASAN
#define JIACHU_UNDER_ASAN 0
#endif
