// RunSqlA of 30,000 rows x 8 columns (a RECNO() column and seven data columns) from the ADO
// stand-in into the Office double, through the VBA calling convention: prints the time of the
// first call (which opens the shared connection), of a second one and of one with a tenth of the
// rows, and the number of late-bound calls each made into the double (which does not grow with
// the rows).
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/ado_standin/standin_client.h"
#include "tests/double/office_double.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"

using namespace tdl;
using namespace tdl::host;
namespace standin = tdl::ado_standin;

int main() {
  CoInitialize(nullptr);
  if (!standin::Register()) {
    std::printf("the ADO stand-in cannot be registered\n");
    return 1;
  }
  const std::wstring dir = standin::FixtureFolder(L"run_sql_bench");
  const std::wstring file = dir + L"Big.mdb";
  const std::wstring script =
      L"CREATE TABLE B (a INTEGER, b REAL, c TEXT, d TEXT, e INTEGER, f REAL, g TEXT);"
      L"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
      L"INSERT INTO B SELECT x, x * 1.5, 'row ' || x, 'text', x % 7, x / 3.0, 'g' FROM n";
  const std::wstring error = standin::RunScript(file, script);
  if (!error.empty()) {
    std::printf("fixture: %ls\n", error.c_str());
    return 1;
  }
  const std::u16string source(file.begin(), file.end());
  MessageBoxObserver boxes;
  struct Round {
    const char* what;
    const char16_t* sql;
  } rounds[] = {
      {"opens the connection", u"SELECT RECNO(), a, b, c, d, e, f, g FROM B"},
      {"shared connection", u"SELECT RECNO(), a, b, c, d, e, f, g FROM B"},
      {"shared connection, a tenth of the rows", u"SELECT RECNO(), a, b, c, d, e, f, g FROM B WHERE a <= 3000"},
  };
  for (const Round& round : rounds) {
    office::OfficeDouble excel(12);
    office::Shared<office::Range> a1 = excel.Sheet().RangeAt(u"A1");
    IDispatch* dest = a1.Get();
    dest->AddRef();
    ScopedVariant sql = Text(round.sql);
    ScopedVariant from = Text(source);
    ScopedVariant name = Text(u"Result");
    office::ClearInvokeLog();
    const auto start = std::chrono::steady_clock::now();
    const uint32_t records =
        VbaCall("RunSqlA").Pointer(&dest).Variant(*sql).Variant(*from).Variant(*name).Long(-1).Scalar();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const size_t calls = office::InvokeLog().size();
    std::printf("RunSqlA (%s): %u records x 8 columns in %.1f ms, %zu late-bound calls into the double, "
                "%zu cells filled, %zu message boxes\n",
                round.what, records,
                std::chrono::duration<double, std::milli>(elapsed).count(), calls, excel.Sheet().FilledCells(),
                boxes.Seen().size());
    dest->Release();
  }
  return 0;
}
