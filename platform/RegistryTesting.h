#pragma once

// The settings store's test seam. For tests only: outside the platform's own sources this
// header builds only in targets that link tv_platform_testing.

#if !defined(TV_PLATFORM_TEST_SEAMS)
#error "platform/RegistryTesting.h holds test seams: link tv_platform_testing to use it"
#endif

#include <cstdint>

// Makes the store take the file's time stamps as a file system that keeps them to `tickNs`
// would (0: as they are), and hold a file with stamps of whole milliseconds or coarser as
// possibly changing within its stamp for `unsettledNs` after its modification time (the
// product's value: 2 s); forgets the file's state. Lets a test change the file within one
// stamp, as happens on such file systems.
void SetSettingsTimeStampsForTesting(std::int64_t tickNs, std::int64_t unsettledNs);
