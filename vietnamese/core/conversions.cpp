#include "vietnamese/core/conversions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/core/checked_size.h"
#include "vietnamese/core/coding_tables.h"

namespace tdl {
namespace {

// ---------------------------------------------------------------------------
// Images of single units, derived from the letter table at compile time.
// Each table covers the units from 0 up to its last letter and gives every
// unit its image, a unit that is no letter standing for itself; a unit
// beyond the table stands for itself too. Converting a unit is thus one
// lookup, behind a range test that real text always passes.

// A VNI image of one or two units, packed so that it is written with one
// store: the first unit in bits 0-15, the second (or 0) in bits 16-31, and
// the number of units in bits 32 up.
using PackedVni = std::uint64_t;

constexpr PackedVni kOneUnit = PackedVni{1} << 32;

constexpr PackedVni Pack(VniBytes form) {
  return PackedVni{form.base} | PackedVni{form.mark} << 16 | (form.mark != 0 ? 2 : 1) * kOneUnit;
}

// The image of a unit that stands for itself.
template <class Image>
constexpr Image Unchanged(char16_t unit) {
  if constexpr (std::is_same_v<Image, PackedVni>) {
    return unit | kOneUnit;
  } else {
    return unit;
  }
}

constexpr char16_t UnicodeOf(LetterCode code) { return kLetterForms.unicode[code]; }
constexpr char16_t Tcvn3Of(LetterCode code) { return kLetterForms.tcvn3[code]; }
constexpr PackedVni VniOf(LetterCode code) { return Pack(kLetterForms.vni[code]); }

// The number of units a table over `keys` covers: its last letter and all
// below, rounded up to a power of two so that a range test on four units
// at once is one mask. 256 for the legacy codings, whose letters are bytes;
// 0x2000 for Unicode, whose last letter is ỹ (U+1EF9).
template <std::size_t N>
consteval std::size_t TableSize(const std::array<LetterKey, N>& keys) {
  std::size_t last = 0;
  for (const LetterKey& key : keys) last = std::max<std::size_t>(last, key.unit);
  return std::bit_ceil(last + 1);
}

template <class Image, const auto& kKeys>
using UnitImages = std::array<Image, TableSize(kKeys)>;

template <class Image, const auto& kKeys>
consteval UnitImages<Image, kKeys> MapUnits(Image (*image_of)(LetterCode)) {
  UnitImages<Image, kKeys> images{};
  for (std::size_t unit = 0; unit < images.size(); ++unit) {
    images[unit] = Unchanged<Image>(static_cast<char16_t>(unit));
  }
  for (const LetterKey& key : kKeys) images[key.unit] = image_of(key.code);
  return images;
}

template <class Image, std::size_t N>
inline Image ImageOf(const std::array<Image, N>& images, char16_t unit) {
  if (unit < N) [[likely]] {
    return images[unit];
  }
  return Unchanged<Image>(unit);
}

// True when the kCount units from `in` on all lie within a table of N units,
// tested four at a time with a mask.
template <std::size_t N, std::size_t kCount>
inline bool AllWithin(const char16_t* in) {
  static_assert(std::has_single_bit(N) && N <= 0x10000 && kCount % 4 == 0);
  constexpr std::uint64_t kLane = 0xFFFF & ~(N - 1);
  constexpr std::uint64_t kOutside = kLane * 0x0001000100010001u;
  std::uint64_t outside = 0;
  for (std::size_t i = 0; i < kCount; i += 4) {
    std::uint64_t units;
    std::memcpy(&units, in + i, sizeof units);
    outside |= units & kOutside;
  }
  return outside == 0;
}

constexpr auto kTcvn3ToUnicode = MapUnits<char16_t, kTcvn3LetterKeys>(UnicodeOf);
constexpr auto kTcvn3ToVni = MapUnits<PackedVni, kTcvn3LetterKeys>(VniOf);
constexpr auto kUnicodeToTcvn3 = MapUnits<char16_t, kUnicodeLetterKeys>(Tcvn3Of);
constexpr auto kUnicodeToVni = MapUnits<PackedVni, kUnicodeLetterKeys>(VniOf);
constexpr auto kVniOneByteToUnicode = MapUnits<char16_t, kVniOneByteLetterKeys>(UnicodeOf);
constexpr auto kVniOneByteToTcvn3 = MapUnits<char16_t, kVniOneByteLetterKeys>(Tcvn3Of);

static_assert(kTcvn3ToUnicode.size() == 256 && kVniOneByteToUnicode.size() == 256);
static_assert(kUnicodeToTcvn3.size() == 0x2000);

// VNI pairs: the pair grid with each letter's image, 0 where no letter.
using PairImages =
    std::array<std::array<char16_t, kVniMarkSlots.count + 1>, kVniBaseSlots.count + 1>;

consteval PairImages MapPairs(char16_t (*image_of)(LetterCode)) {
  PairImages images{};
  for (std::size_t base = 1; base <= kVniBaseSlots.count; ++base) {
    for (std::size_t mark = 1; mark <= kVniMarkSlots.count; ++mark) {
      const LetterCode code = kVniPairLetters[base][mark];
      if (code != 0) images[base][mark] = image_of(code);
    }
  }
  return images;
}

constexpr PairImages kVniPairToUnicode = MapPairs(UnicodeOf);
constexpr PairImages kVniPairToTcvn3 = MapPairs(Tcvn3Of);

// ---------------------------------------------------------------------------
// The result is reserved once and grown a chunk at a time; each chunk is
// written in place, straight into the result.

constexpr std::size_t kChunkUnits = 4096;

inline bool AnyNul(const char16_t* begin, const char16_t* end) {
  bool any = false;  // a reduction without early exit, which compilers vectorise
  for (const char16_t* at = begin; at != end; ++at) any |= *at == 0;
  return any;
}

// Grows `result` by `room` units, lets `write` fill them from their start
// and return the end of what it wrote, and trims the result to that end, or
// to just before the first NUL written. Returns false at a NUL.
//
// Every image of a unit or a VNI pair is NUL-free except those of NUL itself,
// which write NUL where it stood. So converting a chunk whole and cutting
// its output at the first NUL gives what converting the input up to its
// first NUL would, and looking at the fresh output (still in the cache)
// costs less than looking at the input first.
template <class Write>
bool AppendChunk(std::u16string& result, std::size_t room, Write write) {
  const std::size_t kept = result.size();
  result.resize(kept + room);
  char16_t* const out = result.data() + kept;
  char16_t* end = write(out);
  assert(end - out <= static_cast<std::ptrdiff_t>(room));
  const bool nul = AnyNul(out, end);
  if (nul) end = std::find(out, end, u'\0');
  result.resize(kept + static_cast<std::size_t>(end - out));
  return !nul;
}

// Converts `text` up to its first NUL, chunk by chunk. `convert(in, size,
// out)` writes the image of `size` units (at most kMaxImage units for each)
// and returns the end of what it wrote.
template <std::size_t kMaxImage, class ConvertUnits>
std::u16string ConvertEachUnit(std::u16string_view text, ConvertUnits convert) {
  std::u16string result;
  // The image's size is a product of the caller's length: reserved only when it fits.
  if (const auto room = CheckedProduct(text.size(), kMaxImage)) result.reserve(*room);
  std::size_t done = 0;
  while (done < text.size()) {
    const char16_t* const in = text.data() + done;
    const std::size_t size = std::min(text.size() - done, kChunkUnits / kMaxImage);
    const bool go_on =
        AppendChunk(result, kMaxImage * size, [&](char16_t* out) { return convert(in, size, out); });
    if (!go_on) break;
    done += size;
  }
  return result;
}

template <std::size_t N>
char16_t* WriteUnitImages(const std::array<char16_t, N>& images, const char16_t* in,
                          std::size_t size, char16_t* out) {
  for (std::size_t i = 0; i < size; ++i) out[i] = ImageOf(images, in[i]);
  return out + size;
}

// Writes each packed image whole and steps past the units it holds. A group
// of images is looked up before it is written, so the positions within the
// group come from one running sum; the second half of a one-unit image is
// written over by the next image, or lies past the end.
inline void WriteVni(PackedVni image, char16_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto units = static_cast<std::uint32_t>(image);
    std::memcpy(out, &units, sizeof units);
  } else {
    out[0] = static_cast<char16_t>(image & 0xFFFF);
    out[1] = static_cast<char16_t>(image >> 16 & 0xFFFF);
  }
}

inline std::size_t UnitCount(PackedVni image) { return static_cast<std::size_t>(image >> 32); }

template <std::size_t N>
char16_t* WriteVniImages(const std::array<PackedVni, N>& images, const char16_t* in,
                         std::size_t size, char16_t* out) {
  constexpr std::size_t kGroup = 8;
  std::size_t i = 0;
  for (; i + kGroup <= size; i += kGroup) {
    PackedVni group[kGroup];
    if (AllWithin<N, kGroup>(in + i)) [[likely]] {
      for (std::size_t k = 0; k < kGroup; ++k) group[k] = images[in[i + k]];
    } else {
      for (std::size_t k = 0; k < kGroup; ++k) group[k] = ImageOf(images, in[i + k]);
    }
    std::size_t at = 0;
    for (const PackedVni image : group) {
      WriteVni(image, out + at);
      at += UnitCount(image);
    }
    out += at;
  }
  for (; i < size; ++i) {
    const PackedVni image = ImageOf(images, in[i]);
    WriteVni(image, out);
    out += UnitCount(image);
  }
  return out;
}

// True when every unit in [begin, end) is a byte, as in legacy text; a
// reduction without early exit, which compilers vectorise.
inline bool AllBytes(const char16_t* begin, const char16_t* end) {
  std::uint16_t all_bits = 0;
  for (const char16_t* at = begin; at != end; ++at) all_bits |= *at;
  return all_bits <= 0xFF;
}

// Reads VNI text: a unit followed by a mark byte is always taken as a pair,
// which is either a letter or copied unchanged; any other unit is a
// one-byte letter or copied unchanged.
class VniReader {
 public:
  VniReader(const UnitImages<char16_t, kVniOneByteLetterKeys>& one_byte, const PairImages& pairs)
      : one_byte_(one_byte), pairs_(pairs) {}

  std::u16string Read(std::u16string_view text) const {
    std::u16string result;
    result.reserve(text.size());
    const char16_t* in = text.data();
    const char16_t* const end = in + text.size();
    while (in != end) {
      const char16_t* const stop =
          in + std::min(static_cast<std::size_t>(end - in), kChunkUnits);
      // Each step writes no more units than it reads, and a pair that starts
      // before `stop` may end one unit after it.
      const std::size_t room = static_cast<std::size_t>(stop - in) + 1;
      // A chunk of bytes, the usual case, is read without range tests.
      const bool bytes_only = AllBytes(in, std::min(stop + 1, end));
      const bool go_on = AppendChunk(result, room, [&](char16_t* out) {
        return bytes_only ? ReadSteps<true>(in, stop, end, out)
                          : ReadSteps<false>(in, stop, end, out);
      });
      if (!go_on) break;
    }
    return result;
  }

 private:
  // Reads the steps that start before `stop` and moves `in` past them.
  template <bool kBytesOnly>
  char16_t* ReadSteps(const char16_t*& in, const char16_t* stop, const char16_t* end,
                      char16_t* out) const {
    const char16_t* const last = end - 1;
    const char16_t* const with_next = std::min(stop, last);
    while (in < with_next) {
      const char16_t unit = in[0];
      const char16_t next = in[1];
      const std::size_t mark = kBytesOnly || next <= 0xFF ? kVniMarkSlots.of_byte[next] : 0;
      if (mark != 0) {
        const std::size_t base = kBytesOnly || unit <= 0xFF ? kVniBaseSlots.of_byte[unit] : 0;
        const char16_t letter = pairs_[base][mark];
        out[0] = letter != 0 ? letter : unit;
        out[1] = next;
        out += letter != 0 ? 1 : 2;
        in += 2;
      } else {
        *out++ = kBytesOnly ? one_byte_[unit] : ImageOf(one_byte_, unit);
        in += 1;
      }
    }
    // The last unit of the text is a step of its own; it belongs to this
    // chunk only if it lies before `stop`, which keeps the output in `room`.
    if (in == last && in < stop) *out++ = ImageOf(one_byte_, *in++);
    return out;
  }

  const UnitImages<char16_t, kVniOneByteLetterKeys>& one_byte_;
  const PairImages& pairs_;
};

}  // namespace

std::u16string Tcvn3ToUnicodeText(std::u16string_view text) {
  return ConvertEachUnit<1>(text, [](const char16_t* in, std::size_t size, char16_t* out) {
    return WriteUnitImages(kTcvn3ToUnicode, in, size, out);
  });
}

std::u16string UnicodeToTcvn3Text(std::u16string_view text) {
  return ConvertEachUnit<1>(text, [](const char16_t* in, std::size_t size, char16_t* out) {
    return WriteUnitImages(kUnicodeToTcvn3, in, size, out);
  });
}

std::u16string Tcvn3ToVniText(std::u16string_view text) {
  return ConvertEachUnit<2>(text, [](const char16_t* in, std::size_t size, char16_t* out) {
    return WriteVniImages(kTcvn3ToVni, in, size, out);
  });
}

std::u16string UnicodeToVniText(std::u16string_view text) {
  return ConvertEachUnit<2>(text, [](const char16_t* in, std::size_t size, char16_t* out) {
    return WriteVniImages(kUnicodeToVni, in, size, out);
  });
}

std::u16string VniToUnicodeText(std::u16string_view text) {
  return VniReader(kVniOneByteToUnicode, kVniPairToUnicode).Read(text);
}

std::u16string VniToTcvn3Text(std::u16string_view text) {
  return VniReader(kVniOneByteToTcvn3, kVniPairToTcvn3).Read(text);
}

}  // namespace tdl
