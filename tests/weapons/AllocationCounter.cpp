/*
 * Replaces the global operator new and delete for the whole program, so a test can read
 * AllocationCount before and after some work and compare. The array forms of new go through the
 * single-object ones, so a request is counted once. Memory comes from malloc and goes back through
 * free.
 */
#include "weapons/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like a failure, so a zero size asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every form that the deletes below may free comes from malloc too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace weaponstest {

size_t AllocationCount() {
  return allocations.load();
}

}  // namespace weaponstest
