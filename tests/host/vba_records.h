// User-defined types as VBA lays them out in memory, for exports that take a record by address:
// the test writes each field at its byte offset, and the record is passed as VBA passes it.
// The record does not own the Variants written into it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tdl::host {

class VbaRecord {
 public:
  explicit VbaRecord(std::size_t size) : bytes_(size, 0) {}

  VbaRecord& Variant(std::size_t offset, const VARIANT& value) { return Put(offset, &value, sizeof value); }
  VbaRecord& Long(std::size_t offset, int32_t value) { return Put(offset, &value, sizeof value); }
  VbaRecord& Byte(std::size_t offset, uint8_t value) { return Put(offset, &value, sizeof value); }
  VbaRecord& Pointer(std::size_t offset, const void* value) {
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    return Put(offset, &address, sizeof address);
  }

  const void* Data() const { return bytes_.data(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  VbaRecord& Put(std::size_t offset, const void* data, std::size_t size) {
    std::memcpy(bytes_.data() + offset, data, size);
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace tdl::host
