/* Macros that the other headers share. */
#ifndef VANTREL_BASE_H
#define VANTREL_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZV_KTR_API extern "C" __attribute__((visibility("default")))
#define ZV_KTR_STATIC_ASSERT(condition) static_assert(condition, #condition)
#else
#define ZV_KTR_API extern __attribute__((visibility("default")))
#define ZV_KTR_STATIC_ASSERT(condition) extern char ZV_KTR_static_assert[(condition) ? 1 : -1]
#endif

/* The records' layouts are part of the interface: these fail to compile under another packing. */
#define ZV_KTR_SIZE(record, size) ZV_KTR_STATIC_ASSERT(sizeof(record) == (size))
#define ZV_KTR_OFFSET(record, field, offset) ZV_KTR_STATIC_ASSERT(offsetof(record, field) == (offset))

/* The same for records that hold pointers, whose figures are those of 4-byte pointers. */
#define ZV_KTR_SIZE_32(record, size) ZV_KTR_STATIC_ASSERT(sizeof(void*) != 4 || sizeof(record) == (size))
#define ZV_KTR_OFFSET_32(record, field, offset) \
    ZV_KTR_STATIC_ASSERT(sizeof(void*) != 4 || offsetof(record, field) == (offset))

#endif
