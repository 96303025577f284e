#include "vietnamese/core/conversions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "vietnamese/core/coding_tables.h"

namespace tdl {
namespace {

// ---------------------------------------------------------------------------
// Images of single units, derived from the letter table. Converting a unit
// is one lookup without a test on the letter.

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

// Legacy side: a table over the 256 byte values; a byte that is no letter
// maps to itself.
template <class Image>
using ByteImages = std::array<Image, 256>;

template <class Image, std::size_t N>
consteval ByteImages<Image> MapBytes(const std::array<LetterKey, N>& keys,
                                     Image (*image_of)(LetterCode)) {
  ByteImages<Image> images{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    images[byte] = Unchanged<Image>(static_cast<char16_t>(byte));
  }
  for (const LetterKey& key : keys) images[key.unit] = image_of(key.code);
  return images;
}

// Any unit: units above 255 are never legacy letters and stand for
// themselves. Written without a branch, which text would make unpredictable.
template <class Image>
inline Image ImageOfUnit(const ByteImages<Image>& images, char16_t unit) {
  const Image image = images[unit & 0xFF];
  return unit <= 0xFF ? image : Unchanged<Image>(unit);
}

constexpr ByteImages<char16_t> kTcvn3ToUnicode = MapBytes(kTcvn3LetterKeys, UnicodeOf);
constexpr ByteImages<PackedVni> kTcvn3ToVni = MapBytes(kTcvn3LetterKeys, VniOf);
constexpr ByteImages<char16_t> kVniOneByteToUnicode = MapBytes(kVniOneByteLetterKeys, UnicodeOf);
constexpr ByteImages<char16_t> kVniOneByteToTcvn3 = MapBytes(kVniOneByteLetterKeys, Tcvn3Of);

// Unicode side: the letters lie in three 256-unit pages. Each page selects a
// block of 256 entries; pages without letters share one block of zeros.
// Entries hold the image XOR the unchanged image, so a zero entry leaves the
// unit as it is, and
// each page's block offset is stored less the page's first unit (wrapping),
// so that the unit itself indexes its block.
template <std::size_t N>
consteval std::size_t CountPages(const std::array<LetterKey, N>& keys) {
  std::array<bool, 256> seen{};
  std::size_t count = 0;
  for (const LetterKey& key : keys) {
    if (!seen[key.unit >> 8]) ++count;
    seen[key.unit >> 8] = true;
  }
  return count;
}

template <class Image, std::size_t kBlocks>
struct UnitMap {
  std::array<std::size_t, 256> block_offsets{};
  std::array<Image, 256 * kBlocks> deltas{};

  Image operator[](char16_t unit) const {
    const std::size_t page = static_cast<std::size_t>(unit) >> 8;
    return Unchanged<Image>(unit) ^ deltas[block_offsets[page] + unit];
  }
};

template <std::size_t kBlocks, class Image, std::size_t N>
consteval UnitMap<Image, kBlocks> MapUnits(const std::array<LetterKey, N>& keys,
                                           Image (*image_of)(LetterCode)) {
  UnitMap<Image, kBlocks> map;
  std::array<std::size_t, 256> block_of_page{};
  std::size_t blocks = 1;
  for (const LetterKey& key : keys) {
    std::size_t& block = block_of_page[key.unit >> 8];
    if (block == 0) block = blocks++;
    map.deltas[block * 256 + (key.unit & 0xFF)] = static_cast<Image>(image_of(key.code) ^ Unchanged<Image>(key.unit));
  }
  for (std::size_t page = 0; page < 256; ++page) {
    map.block_offsets[page] = block_of_page[page] * 256 - page * 256;
  }
  return map;
}

constexpr std::size_t kUnicodeBlocks = 1 + CountPages(kUnicodeLetterKeys);
constexpr UnitMap<char16_t, kUnicodeBlocks> kUnicodeToTcvn3 =
    MapUnits<kUnicodeBlocks>(kUnicodeLetterKeys, Tcvn3Of);
constexpr UnitMap<PackedVni, kUnicodeBlocks> kUnicodeToVni =
    MapUnits<kUnicodeBlocks>(kUnicodeLetterKeys, VniOf);

// VNI pairs: the pair grid with each letter's image, 0 where no letter.
template <class Image>
using PairImages = std::array<std::array<Image, kVniMarkSlots.count + 1>, kVniBaseSlots.count + 1>;

template <class Image>
consteval PairImages<Image> MapPairs(Image (*image_of)(LetterCode)) {
  PairImages<Image> images{};
  for (std::size_t base = 1; base <= kVniBaseSlots.count; ++base) {
    for (std::size_t mark = 1; mark <= kVniMarkSlots.count; ++mark) {
      const LetterCode code = kVniPairLetters[base][mark];
      if (code != 0) images[base][mark] = image_of(code);
    }
  }
  return images;
}

constexpr PairImages<char16_t> kVniPairToUnicode = MapPairs(UnicodeOf);
constexpr PairImages<char16_t> kVniPairToTcvn3 = MapPairs(Tcvn3Of);

// Writes a packed VNI image and returns the end of what it wrote.
inline char16_t* WriteVni(PackedVni image, char16_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto units = static_cast<std::uint32_t>(image);
    std::memcpy(out, &units, sizeof units);
  } else {
    out[0] = static_cast<char16_t>(image & 0xFFFF);
    out[1] = static_cast<char16_t>(image >> 16 & 0xFFFF);
  }
  return out + static_cast<std::size_t>(image >> 32);
}

// ---------------------------------------------------------------------------
// The result is reserved once and grown a chunk at a time; each chunk is
// written in place, straight into the result.

constexpr std::size_t kChunkUnits = 4096;

struct Span {
  const char16_t* begin;
  std::size_t size;
};

// True when all units of the span are bytes, as legacy text always is; the
// test is a plain reduction, which compilers turn into vector code.
inline bool AllBytes(const Span& span) {
  std::uint16_t all_bits = 0;
  for (std::size_t i = 0; i < span.size; ++i) all_bits |= span.begin[i];
  return all_bits <= 0xFF;
}

inline bool AnyNul(const char16_t* begin, const char16_t* end) {
  std::uint16_t nul_lanes = 0;  // 16-bit, so vector lanes stay as narrow as units
  for (const char16_t* at = begin; at != end; ++at) {
    nul_lanes |= static_cast<std::uint16_t>(*at == 0 ? 0xFFFF : 0);
  }
  return nul_lanes != 0;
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
  const bool nul = AnyNul(out, end);
  if (nul) end = std::find(out, end, u'\0');
  result.resize(kept + static_cast<std::size_t>(end - out));
  return !nul;
}

// Converts `text` up to its first NUL, chunk by chunk. `convert` writes the
// image of a span and returns the end of what it wrote.
template <std::size_t kMaxImage, class ConvertSpan>
std::u16string ConvertUnits(std::u16string_view text, ConvertSpan convert) {
  std::u16string result;
  result.reserve(kMaxImage * text.size());
  std::size_t done = 0;
  while (done < text.size()) {
    const Span span{text.data() + done, std::min(text.size() - done, kChunkUnits / kMaxImage)};
    const bool go_on = AppendChunk(result, kMaxImage * span.size,
                                   [&](char16_t* out) { return convert(span, out); });
    if (!go_on) break;
    done += span.size;
  }
  return result;
}

template <class WriteUnit>
char16_t* ForEachUnit(const Span& span, char16_t* out, WriteUnit write) {
  for (std::size_t i = 0; i < span.size; ++i) out = write(span.begin[i], out);
  return out;
}

// Legacy input: a span of bytes needs no range test in the lookup.
template <class WriteImage, class Image>
char16_t* ForEachLegacyUnit(const Span& span, char16_t* out, const ByteImages<Image>& images,
                            WriteImage write) {
  if (AllBytes(span)) {
    return ForEachUnit(span, out,
                       [&](char16_t unit, char16_t* at) { return write(images[unit], at); });
  }
  return ForEachUnit(span, out, [&](char16_t unit, char16_t* at) {
    return write(ImageOfUnit(images, unit), at);
  });
}

inline char16_t* WriteUnit(char16_t image, char16_t* out) {
  *out = image;
  return out + 1;
}

// Reads VNI text: a unit followed by a mark byte is always taken as a pair,
// which is either a letter or copied unchanged; any other unit is a
// one-byte letter or copied unchanged.
class VniReader {
 public:
  VniReader(const ByteImages<char16_t>& one_byte, const PairImages<char16_t>& pairs)
      : one_byte_(one_byte), pairs_(pairs) {}

  std::u16string Read(std::u16string_view text) const {
    std::u16string result;
    result.reserve(text.size());
    const char16_t* in = text.data();
    const char16_t* const end = in + text.size();
    while (in != end) {
      const char16_t* const stop = in + std::min<std::size_t>(end - in, kChunkUnits);
      // A pair that starts before `stop` may end one unit after it.
      const std::size_t room = static_cast<std::size_t>(stop - in) + 1;
      const bool go_on =
          AppendChunk(result, room, [&](char16_t* out) { return ReadSteps(in, stop, end, out); });
      if (!go_on) break;
    }
    return result;
  }

 private:
  // Reads the steps that start before `stop` and moves `in` past them.
  char16_t* ReadSteps(const char16_t*& in, const char16_t* stop, const char16_t* end,
                      char16_t* out) const {
    const char16_t* const last = end - 1;
    const char16_t* const with_next = std::min(stop, last);
    while (in < with_next) {
      const char16_t unit = in[0];
      const char16_t next = in[1];
      const std::size_t mark = next <= 0xFF ? kVniMarkSlots.of_byte[next] : 0;
      if (mark != 0) {
        const std::size_t base = unit <= 0xFF ? kVniBaseSlots.of_byte[unit] : 0;
        const char16_t letter = pairs_[base][mark];
        out[0] = letter != 0 ? letter : unit;
        out[1] = next;
        out += letter != 0 ? 1 : 2;
        in += 2;
      } else {
        *out++ = ImageOfUnit(one_byte_, unit);
        in += 1;
      }
    }
    if (in == last) *out++ = ImageOfUnit(one_byte_, *in++);
    return out;
  }

  const ByteImages<char16_t>& one_byte_;
  const PairImages<char16_t>& pairs_;
};

}  // namespace

std::u16string Tcvn3ToUnicodeText(std::u16string_view text) {
  return ConvertUnits<1>(text, [](const Span& span, char16_t* out) {
    return ForEachLegacyUnit(span, out, kTcvn3ToUnicode, WriteUnit);
  });
}

std::u16string UnicodeToTcvn3Text(std::u16string_view text) {
  return ConvertUnits<1>(text, [](const Span& span, char16_t* out) {
    return ForEachUnit(span, out, [](char16_t unit, char16_t* at) {
      return WriteUnit(kUnicodeToTcvn3[unit], at);
    });
  });
}

std::u16string Tcvn3ToVniText(std::u16string_view text) {
  return ConvertUnits<2>(text, [](const Span& span, char16_t* out) {
    return ForEachLegacyUnit(span, out, kTcvn3ToVni, WriteVni);
  });
}

std::u16string UnicodeToVniText(std::u16string_view text) {
  return ConvertUnits<2>(text, [](const Span& span, char16_t* out) {
    return ForEachUnit(span, out, [](char16_t unit, char16_t* at) {
      return WriteVni(kUnicodeToVni[unit], at);
    });
  });
}

std::u16string VniToUnicodeText(std::u16string_view text) {
  return VniReader(kVniOneByteToUnicode, kVniPairToUnicode).Read(text);
}

std::u16string VniToTcvn3Text(std::u16string_view text) {
  return VniReader(kVniOneByteToTcvn3, kVniPairToTcvn3).Read(text);
}

}  // namespace tdl
