#include "vietnamese/core/conversions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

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
// 32-bit store: the first unit in bits 0-15, the second (a mark byte) or 0 in
// bits 16-31, and the number of units above them: from bit 32 where
// registers are 64 bits wide, else in bits 24-31 (above the mark byte), so
// that an image always fits one register.
using PackedVni = std::conditional_t<(sizeof(void*) >= 8), std::uint64_t, std::uint32_t>;

constexpr unsigned kCountShift = sizeof(PackedVni) == 8 ? 32 : 24;
constexpr PackedVni kOneUnit = PackedVni{1} << kCountShift;
constexpr PackedVni kUnitsMask = (PackedVni{1} << kCountShift) - 1;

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
// The result is written straight into the caller's buffer, a chunk at a
// time; each chunk is looked at for a NUL while it is still in the cache.

constexpr std::size_t kChunkUnits = 4096;

inline bool AnyNul(const char16_t* begin, const char16_t* end) {
  // A reduction without early exit, which compilers vectorise: GCC in
  // 16-bit lanes, clang as a Boolean.
#if defined(__GNUC__) && !defined(__clang__)
  std::uint16_t nul = 0;
  for (const char16_t* at = begin; at != end; ++at) nul |= static_cast<std::uint16_t>(*at == 0);
  return nul != 0;
#else
  bool any = false;
  for (const char16_t* at = begin; at != end; ++at) any |= *at == 0;
  return any;
#endif
}

// Ends the output at `end`, or just before the first NUL written from
// `from` on; returns false at a NUL.
//
// Every image of a unit or a VNI pair is NUL-free except those of NUL itself,
// which write NUL where it stood. So converting a chunk whole and cutting
// its output at the first NUL gives what converting the input up to its
// first NUL would, and looking at the fresh output (still in the cache)
// costs less than looking at the input first.
inline bool EndChunk(char16_t* from, char16_t*& end) {
  if (!AnyNul(from, end)) return true;
  end = std::find(from, end, u'\0');
  return false;
}

// Where converted text goes, a chunk at a time: Room(units) gives the place
// for up to `units` units of a chunk's output, and Keep(units) keeps the
// first `units` of them.
//
// Into a caller's buffer, which has room for the whole output.
class BufferSink {
 public:
  explicit BufferSink(char16_t* out) : out_(out) {}
  char16_t* Room(std::size_t) { return out_ + kept_; }
  void Keep(std::size_t units) { kept_ += units; }
  std::size_t Kept() const { return kept_; }

 private:
  char16_t* out_;
  std::size_t kept_ = 0;
};

// Into a string reserved once and grown a chunk at a time, so that each
// chunk is written while the fresh room is still in the cache.
class StringSink {
 public:
  explicit StringSink(std::size_t reserve) { result_.reserve(reserve); }
  char16_t* Room(std::size_t units) {
    result_.resize(kept_ + units);
    return result_.data() + kept_;
  }
  void Keep(std::size_t units) {
    kept_ += units;
    result_.resize(kept_);
  }
  std::u16string Take() { return std::move(result_); }

 private:
  std::u16string result_;
  std::size_t kept_ = 0;
};

// Converts `text` up to its first NUL into `sink`, chunk by chunk.
// `convert(in, size, out)` writes the image of `size` units (at most
// kMaxImage units for each) and returns the end of what it wrote.
template <std::size_t kMaxImage, class Sink, class ConvertUnits>
void ConvertEachUnit(std::u16string_view text, Sink& sink, ConvertUnits convert) {
  std::size_t done = 0;
  while (done < text.size()) {
    const std::size_t size = std::min(text.size() - done, kChunkUnits / kMaxImage);
    char16_t* const out = sink.Room(kMaxImage * size);
    char16_t* end = convert(text.data() + done, size, out);
    const bool go_on = EndChunk(out, end);
    sink.Keep(static_cast<std::size_t>(end - out));
    if (!go_on) break;
    done += size;
  }
}

template <std::size_t N>
char16_t* WriteUnitImages(const std::array<char16_t, N>& images, const char16_t* in,
                          std::size_t size, char16_t* out) {
  // Unrolled, the lookups of neighbouring units overlap (GCC does not unroll
  // by itself at -O2; clang does).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 8
#endif
  for (std::size_t i = 0; i < size; ++i) out[i] = ImageOf(images, in[i]);
  return out + size;
}

// Writes each packed image whole and steps past the units it holds. A group
// of images is looked up before it is written, so the positions within the
// group come from one running sum; the second half of a one-unit image is
// written over by the next image, or lies past the end.
inline void WriteVni(PackedVni image, char16_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto units = static_cast<std::uint32_t>(image & kUnitsMask);
    std::memcpy(out, &units, sizeof units);
  } else {
    out[0] = static_cast<char16_t>(image & 0xFFFF);
    out[1] = static_cast<char16_t>(image >> 16 & 0xFF);
  }
}

inline std::size_t UnitCount(PackedVni image) { return static_cast<std::size_t>(image >> kCountShift); }

template <std::size_t N>
char16_t* WriteVniImages(const std::array<PackedVni, N>& images, const char16_t* in,
                         std::size_t size, char16_t* out) {
  std::size_t i = 0;
  // With 64-bit registers a group of images is looked up first and then
  // written; with 32-bit registers the group does not fit them, and one image
  // at a time goes faster.
  if constexpr (sizeof(void*) >= 8) {
    constexpr std::size_t kGroup = 8;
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

  template <class Sink>
  void Read(std::u16string_view text, Sink& sink) const {
    const char16_t* in = text.data();
    const char16_t* const end = in + text.size();
    while (in != end) {
      const char16_t* const stop =
          in + std::min(static_cast<std::size_t>(end - in), kChunkUnits);
      // Each step writes no more units than it reads, and a pair that starts
      // before `stop` may end one unit after it.
      char16_t* const out = sink.Room(static_cast<std::size_t>(stop - in) + 1);
      // A chunk of bytes, the usual case, is read without range tests.
      const bool bytes_only = AllBytes(in, std::min(stop + 1, end));
      char16_t* written = bytes_only ? ReadSteps<true>(in, stop, end, out)
                                     : ReadSteps<false>(in, stop, end, out);
      const bool go_on = EndChunk(out, written);
      sink.Keep(static_cast<std::size_t>(written - out));
      if (!go_on) break;
    }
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
    // chunk only if it lies before `stop`.
    if (in == last && in < stop) *out++ = ImageOf(one_byte_, *in++);
    return out;
  }

  const UnitImages<char16_t, kVniOneByteLetterKeys>& one_byte_;
  const PairImages& pairs_;
};

// Only letters beyond ASCII have VNI images of two units.
template <std::size_t N>
consteval bool AsciiStaysOneUnit(const std::array<PackedVni, N>& images) {
  for (std::size_t unit = 0; unit < 0x80; ++unit) {
    if ((images[unit] >> kCountShift) != 1) return false;
  }
  return true;
}
static_assert(AsciiStaysOneUnit(kTcvn3ToVni) && AsciiStaysOneUnit(kUnicodeToVni));

// The room that WriteVniImages needs for `text`: a unit for each unit, one
// more for each unit beyond ASCII (which may have a two-unit image), and one
// for the second half of the last image's store; never more than two units
// for each. Counted in blocks with 16-bit counters, which compilers
// vectorise.
inline std::size_t VniImageRoom(std::u16string_view text) {
  std::size_t room = 1 + text.size();
  for (std::size_t done = 0; done < text.size(); done += kChunkUnits) {
    const std::size_t size = std::min(kChunkUnits, text.size() - done);
    std::uint16_t beyond_ascii = 0;
    for (std::size_t i = 0; i < size; ++i) beyond_ascii += (text[done + i] & 0xFF80) != 0;
    room += beyond_ascii;
  }
  return std::min(room, 2 * text.size());
}

}  // namespace

std::size_t RoomToConvert(CodingConversion conversion, std::u16string_view text) {
  switch (conversion) {
    case CodingConversion::kTcvn3ToVni:
    case CodingConversion::kUnicodeToVni: return VniImageRoom(text);
    // Saturates: a room that does not fit is refused by whoever allocates it.
    default: return CheckedProduct(text.size(), MaxImageUnits(conversion)).value_or(SIZE_MAX);
  }
}

namespace {

template <class Sink>
void Convert(CodingConversion conversion, std::u16string_view text, Sink& sink) {
  switch (conversion) {
    case CodingConversion::kTcvn3ToUnicode:
      return ConvertEachUnit<1>(text, sink, [](const char16_t* in, std::size_t size, char16_t* to) {
        return WriteUnitImages(kTcvn3ToUnicode, in, size, to);
      });
    case CodingConversion::kUnicodeToTcvn3:
      return ConvertEachUnit<1>(text, sink, [](const char16_t* in, std::size_t size, char16_t* to) {
        return WriteUnitImages(kUnicodeToTcvn3, in, size, to);
      });
    case CodingConversion::kTcvn3ToVni:
      return ConvertEachUnit<2>(text, sink, [](const char16_t* in, std::size_t size, char16_t* to) {
        return WriteVniImages(kTcvn3ToVni, in, size, to);
      });
    case CodingConversion::kUnicodeToVni:
      return ConvertEachUnit<2>(text, sink, [](const char16_t* in, std::size_t size, char16_t* to) {
        return WriteVniImages(kUnicodeToVni, in, size, to);
      });
    case CodingConversion::kVniToUnicode:
      return VniReader(kVniOneByteToUnicode, kVniPairToUnicode).Read(text, sink);
    case CodingConversion::kVniToTcvn3:
      return VniReader(kVniOneByteToTcvn3, kVniPairToTcvn3).Read(text, sink);
  }
}

std::u16string ConvertToString(CodingConversion conversion, std::u16string_view text) {
  // The image's size is a product of the caller's length: reserved only when it fits.
  StringSink sink(CheckedProduct(text.size(), MaxImageUnits(conversion)).value_or(0));
  Convert(conversion, text, sink);
  return sink.Take();
}

}  // namespace

std::size_t ConvertInto(CodingConversion conversion, std::u16string_view text, char16_t* out) {
  BufferSink sink(out);
  Convert(conversion, text, sink);
  return sink.Kept();
}

std::u16string Tcvn3ToUnicodeText(std::u16string_view text) {
  return ConvertToString(CodingConversion::kTcvn3ToUnicode, text);
}

std::u16string UnicodeToTcvn3Text(std::u16string_view text) {
  return ConvertToString(CodingConversion::kUnicodeToTcvn3, text);
}

std::u16string Tcvn3ToVniText(std::u16string_view text) {
  return ConvertToString(CodingConversion::kTcvn3ToVni, text);
}

std::u16string UnicodeToVniText(std::u16string_view text) {
  return ConvertToString(CodingConversion::kUnicodeToVni, text);
}

std::u16string VniToUnicodeText(std::u16string_view text) {
  return ConvertToString(CodingConversion::kVniToUnicode, text);
}

std::u16string VniToTcvn3Text(std::u16string_view text) {
  return ConvertToString(CodingConversion::kVniToTcvn3, text);
}

}  // namespace tdl
