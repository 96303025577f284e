// User-defined types as VBA lays them out in memory, for exports that take a record by address:
// the test writes each field at its byte offset (VbaRecord), or field after field as VBA lays them
// out for the build (VbaTypeWriter), and the record is passed as VBA passes it.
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
  // A LongPtr field: 4 bytes on 32-bit, 8 on x64.
  VbaRecord& Pointer(std::size_t offset, const void* value) { return Put(offset, &value, sizeof value); }

  const void* Data() const { return bytes_.data(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  VbaRecord& Put(std::size_t offset, const void* data, std::size_t size) {
    std::memcpy(bytes_.data() + offset, data, size);
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

// Lays a VBA Type's fields out one after another, as VBA does for the build: each field at the
// next multiple of its alignment (32-bit: its size, at most 4; x64: natural alignment, a Variant
// 24 bytes aligned at 8, a LongPtr 8 bytes), the size a multiple of the largest alignment. The Type's
// own reserved and alignment fields (Filler) and any padding between fields hold 0xCC: the library
// must ignore them.
class VbaTypeWriter {
 public:
  VbaTypeWriter& Variant(const VARIANT& value) { return Put(&value, sizeof value, kVariantAlignment); }
  VbaTypeWriter& Long(int32_t value) { return Put(&value, sizeof value, 4); }
  VbaTypeWriter& Byte(uint8_t value) { return Put(&value, sizeof value, 1); }
  VbaTypeWriter& LongPtr(const void* value) { return Put(&value, sizeof value, sizeof value); }
  VbaTypeWriter& Filler(std::size_t size) {
    const std::vector<uint8_t> filler(size, kFill);
    return Put(filler.data(), size, 1);
  }
  // An inner Type, at its own alignment.
  VbaTypeWriter& Type(const VbaTypeWriter& inner) {
    const std::vector<uint8_t> bytes = inner.Bytes();
    return Put(bytes.data(), bytes.size(), inner.alignment_);
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes = bytes_;
    while (bytes.size() % alignment_ != 0) bytes.push_back(kFill);
    return bytes;
  }
  VbaRecord Record() const {
    const std::vector<uint8_t> bytes = Bytes();
    VbaRecord record(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) record.Byte(i, bytes[i]);
    return record;
  }

 private:
#if defined(_WIN64)
  static constexpr std::size_t kVariantAlignment = 8;
  static constexpr std::size_t kMaxAlignment = 8;
#else
  static constexpr std::size_t kVariantAlignment = 4;
  static constexpr std::size_t kMaxAlignment = 4;
#endif
  static constexpr uint8_t kFill = 0xCC;

  VbaTypeWriter& Put(const void* data, std::size_t size, std::size_t alignment) {
    if (alignment > kMaxAlignment) alignment = kMaxAlignment;
    while (bytes_.size() % alignment != 0) bytes_.push_back(kFill);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    if (alignment > alignment_) alignment_ = alignment;
    return *this;
  }

  std::vector<uint8_t> bytes_;
  std::size_t alignment_ = 1;
};

}  // namespace tdl::host
