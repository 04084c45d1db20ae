#pragma once
// Which sanitizer this build runs under, asked the way each compiler answers: GCC
// defines __SANITIZE_ADDRESS__ / __SANITIZE_THREAD__, clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VARNEL_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define VARNEL_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define VARNEL_TSAN 1
#endif
#endif
