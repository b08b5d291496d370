// The largest single block taken through operator new since the last reset, in this process: a
// test reads it to show that no buffer of a size a server merely announced was ever made. The
// test executable replaces the global operator new and delete for this (LargestAllocation.cpp).
#pragma once

#include <cstddef>

namespace HttpTest {

// Starts a new count.
void ResetLargestAllocation();
// The largest block asked for since the last reset, in bytes.
size_t LargestAllocation();

} // namespace HttpTest
