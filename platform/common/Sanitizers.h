// Sanitizers.h - whether the build runs under AddressSanitizer, for the few places that
// touch what it owns: the allocator and the process's address space.
#pragma once

#if defined(__SANITIZE_ADDRESS__) // GCC
#define KV_ADDRESS_SANITIZER 1
#elif defined(__has_feature) // clang
#if __has_feature(address_sanitizer)
#define KV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KV_ADDRESS_SANITIZER
#define KV_ADDRESS_SANITIZER 0
#endif
