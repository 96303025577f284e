// Throughput of the six Vietnamese conversions over about 10 MB of text in
// each source coding, next to memcpy of the same buffers. Rates are input
// bytes per second; the summary compares each conversion with memcpy of its
// own source buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vietnamese/core/conversions.h"

namespace {

constexpr std::size_t kMinimumInputBytes = 10u << 20;
constexpr int kRepetitions = 5;

// Running Vietnamese prose with the usual density of tones and vowel marks,
// a few upper-case letters, digits and punctuation.
constexpr std::u16string_view kParagraph =
    u"Tiếng Việt là ngôn ngữ chính thức của Việt Nam, được hơn chín mươi triệu người sử dụng "
    u"hằng ngày. Chữ Quốc ngữ dùng bảng chữ cái Latinh với năm dấu thanh: sắc, huyền, hỏi, ngã "
    u"và nặng. Những người đã từng học tiếng Việt đều thấy rằng phát âm đúng các thanh điệu là "
    u"điều khó khăn nhất. Ở Hà Nội, Huế và Thành phố Hồ Chí Minh, giọng nói mỗi vùng miền mang "
    u"những nét riêng, nhưng người ta vẫn hiểu nhau dễ dàng. Đường phố đông đúc, quán cà phê nhỏ "
    u"nằm dọc theo những hàng cây xanh mát. Ước mơ của tuổi trẻ là được học hành, làm việc và "
    u"đóng góp cho quê hương đất nước; năm 2024 có 1.250 học sinh đỗ đại học (tăng 15%).\r\n";

struct Corpus {
  std::u16string unicode;
  std::u16string tcvn3;
  std::u16string vni;
};

Corpus BuildCorpus() {
  Corpus corpus;
  while (corpus.unicode.size() * sizeof(char16_t) < kMinimumInputBytes) {
    corpus.unicode += kParagraph;
  }
  corpus.tcvn3 = tdl::UnicodeToTcvn3Text(corpus.unicode);
  corpus.vni = tdl::UnicodeToVniText(corpus.unicode);
  return corpus;
}

std::size_t BytesOf(const std::u16string& text) { return text.size() * sizeof(char16_t); }

using Conversion = std::u16string (*)(std::u16string_view);

void RunConversion(benchmark::State& state, Conversion convert, const std::u16string* source) {
  for (auto _ : state) {
    std::u16string result = convert(*source);
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(BytesOf(*source)));
}

void RunMemcpy(benchmark::State& state, const std::u16string* source) {
  std::vector<char> destination(BytesOf(*source));
  for (auto _ : state) {
    std::memcpy(destination.data(), source->data(), destination.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(destination.size()));
}

struct Direction {
  const char* name;
  Conversion convert;
  const char* source_coding;  // names the memcpy benchmark of the same buffer
  double target_share;        // of memcpy's throughput
};

// Directions that look at one unit at a time should reach a quarter of
// memcpy; the two that parse VNI pairs an eighth.
const Direction kDirections[] = {
    {"Tcvn3ToUnicode", tdl::Tcvn3ToUnicodeText, "tcvn3", 1.0 / 4},
    {"UnicodeToTcvn3", tdl::UnicodeToTcvn3Text, "unicode", 1.0 / 4},
    {"Tcvn3ToVni", tdl::Tcvn3ToVniText, "tcvn3", 1.0 / 4},
    {"UnicodeToVni", tdl::UnicodeToVniText, "unicode", 1.0 / 4},
    {"VniToUnicode", tdl::VniToUnicodeText, "vni", 1.0 / 8},
    {"VniToTcvn3", tdl::VniToTcvn3Text, "vni", 1.0 / 8},
};

// Passes every run on to the console and keeps each benchmark's median
// rate for the summary.
class RateCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      if (run.error_occurred || rate == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      rates_[run.run_name.function_name] = rate->second.value;
    }
  }

  double RateOf(const std::string& name) const {
    const auto found = rates_.find(name);
    return found == rates_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> rates_;
};

std::string MemcpyName(const char* coding) { return std::string("memcpy/") + coding; }

}  // namespace

int main(int argc, char** argv) {
  // Repetitions run interleaved in random order, so that a change of load on
  // a shared machine weighs on a conversion and on its memcpy alike; a flag
  // given on the command line comes later and wins.
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave);
  int arg_count = static_cast<int>(args.size());
  benchmark::Initialize(&arg_count, args.data());
  if (benchmark::ReportUnrecognizedArguments(arg_count, args.data())) return 1;

  const Corpus corpus = BuildCorpus();
  const std::map<std::string, const std::u16string*> sources = {
      {"tcvn3", &corpus.tcvn3}, {"unicode", &corpus.unicode}, {"vni", &corpus.vni}};
  // Medians of several runs, since the machine may be busy with other work.
  const auto configure = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
  };
  for (const auto& [coding, text] : sources) {
    configure(benchmark::RegisterBenchmark(MemcpyName(coding.c_str()).c_str(), RunMemcpy, text));
  }
  for (const Direction& direction : kDirections) {
    configure(benchmark::RegisterBenchmark(direction.name, RunConversion, direction.convert,
                                           sources.at(direction.source_coding)));
  }

  RateCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nInput sizes: TCVN3 %.1f MB, Unicode %.1f MB, VNI %.1f MB\n",
              BytesOf(corpus.tcvn3) / 1e6, BytesOf(corpus.unicode) / 1e6, BytesOf(corpus.vni) / 1e6);
  std::printf("%-16s %10s %12s %8s %8s\n", "direction", "MB/s", "memcpy MB/s", "ratio", "target");
  for (const Direction& direction : kDirections) {
    const double rate = reporter.RateOf(direction.name);
    const double copy_rate = reporter.RateOf(MemcpyName(direction.source_coding));
    if (rate == 0 || copy_rate == 0) continue;  // filtered out of this run
    const double ratio = rate / copy_rate;
    std::printf("%-16s %10.0f %12.0f %8.3f %8.3f %s\n", direction.name, rate / 1e6,
                copy_rate / 1e6, ratio, direction.target_share,
                ratio >= direction.target_share ? "met" : "BELOW TARGET");
  }
  return 0;
}
