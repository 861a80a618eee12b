#pragma once

#include <cstddef>

namespace weaponstest {

// Allocations made through operator new by this test program so far.
size_t AllocationCount();

}  // namespace weaponstest
