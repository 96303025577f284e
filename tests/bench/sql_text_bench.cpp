// The SQL text tools on long texts: ConvertJOIN over a statement of 1.6 M
// characters, GetFuncFromStr and PropertyToArray over 512 K characters whose
// items all call the function searched for. Each runs at a quarter, a half
// and the whole of its length; time per character stays flat when the tool is
// linear in the text (a quadratic one doubles it with each doubling).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sql/core/sql_function_call.h"
#include "sql/core/sql_join.h"

namespace {

constexpr std::size_t kJoinLength = 1600 * 1024;
constexpr std::size_t kCallLength = 512 * 1024;

class NoMessages : public tdl::SqlMessageSink {
 public:
  void Show(std::u16string_view, std::u16string_view) override {}
};

std::u16string Number(std::size_t n) {
  std::u16string digits;
  const std::string text = std::to_string(n);
  digits.assign(text.begin(), text.end());
  return digits;
}

// SELECT * FROM T0 INNER JOIN T1 ON T0.k = T1.k LEFT JOIN T2 ON ... WHERE x
std::u16string ChainedJoins(std::size_t length) {
  static constexpr std::u16string_view kJoins[] = {u" INNER JOIN ", u" LEFT JOIN ", u" RIGHT JOIN ", u" FULL JOIN "};
  std::u16string sql = u"SELECT * FROM T0";
  for (std::size_t i = 1; sql.size() < length; ++i) {
    sql.append(kJoins[i % 4]).append(u"T" + Number(i)).append(u" ON T" + Number(i - 1) + u".k = T" + Number(i) + u".k");
  }
  return sql.append(u" WHERE x = 1");
}

// VTC(c0, VTC(a1), VTC(a2), ..., 'dd/mm/yy'): every argument is a call of
// the function searched for.
std::u16string NestedCalls(std::size_t length) {
  std::u16string text = u"SELECT VTC(c0";
  for (std::size_t i = 1; text.size() < length; ++i) text.append(u", VTC(a" + Number(i) + u")");
  return text.append(u", #dd/mm/yy#) FROM t");
}

// RANGE(A1:B2), RANGE(A2:B3), ...
std::u16string CallList(std::size_t length) {
  std::u16string list;
  for (std::size_t i = 1; list.size() < length; ++i) list.append(u"RANGE(A" + Number(i) + u":B" + Number(i + 1) + u"), ");
  return list;
}

void RunConvertJoin(benchmark::State& state) {
  const std::u16string sql = ChainedJoins(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string rewritten = tdl::ConvertJOIN(sql);
    benchmark::DoNotOptimize(rewritten.data());
  }
  state.counters["chars"] = static_cast<double>(sql.size());
}

void RunGetFuncFromStr(benchmark::State& state) {
  const std::u16string text = NestedCalls(static_cast<std::size_t>(state.range(0)));
  NoMessages sink;
  for (auto _ : state) {
    tdl::FuncParams params;
    benchmark::DoNotOptimize(tdl::GetFuncFromStr(u"VTC", text, params, sink));
    benchmark::DoNotOptimize(params.Args.data());
  }
  state.counters["chars"] = static_cast<double>(text.size());
}

void RunPropertyToArray(benchmark::State& state) {
  const std::u16string list = CallList(static_cast<std::size_t>(state.range(0)));
  NoMessages sink;
  for (auto _ : state) {
    std::vector<std::u16string> items = tdl::PropertyToArray(list, u",", u"RANGE", sink);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["chars"] = static_cast<double>(list.size());
}

// Keeps the time of each run for the summary, in the order they ran.
class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const auto chars = run.counters.find("chars");
      times_.push_back({run.benchmark_name(), run.GetAdjustedRealTime(),
                        chars == run.counters.end() ? 0 : chars->second.value});
    }
  }
  struct Figure {
    std::string name;
    double milliseconds;
    double chars;
  };
  const std::vector<Figure>& Times() const { return times_; }

 private:
  std::vector<Figure> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const auto sizes = [](benchmark::internal::Benchmark* b, std::size_t whole) {
    b->Arg(static_cast<std::int64_t>(whole / 4))
        ->Arg(static_cast<std::int64_t>(whole / 2))
        ->Arg(static_cast<std::int64_t>(whole))
        ->Unit(benchmark::kMillisecond);
  };
  sizes(benchmark::RegisterBenchmark("ConvertJOIN", RunConvertJoin), kJoinLength);
  sizes(benchmark::RegisterBenchmark("GetFuncFromStr", RunGetFuncFromStr), kCallLength);
  sizes(benchmark::RegisterBenchmark("PropertyToArray", RunPropertyToArray), kCallLength);

  TimeCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-28s %12s %12s %14s\n", "long text", "characters", "ms", "ns/character");
  for (const auto& figure : reporter.Times()) {
    if (figure.chars == 0) continue;
    std::printf("%-28s %12.0f %12.2f %14.2f\n", figure.name.c_str(), figure.chars, figure.milliseconds,
                figure.milliseconds * 1e6 / figure.chars);
  }
  return 0;
}
