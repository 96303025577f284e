// What a test reaches in the ADO stand-in DLL (ado_standin.dll) besides COM: its counters, the
// SQL Servers that exist, and fixture scripts. Tests use them through standin_client.h.
#pragma once

#include <windows.h>
#include <oleauto.h>

struct AdoStandInCounts {
  LONG connections_opened;  // successful Connection.Open calls since the last reset
  LONG connections_open;    // Connections open now
  LONG objects_alive;       // Connection, Recordset, Fields and Field objects alive now
};

extern "C" {
typedef void(WINAPI* AdoStandInCountersFn)(AdoStandInCounts* counts);
typedef void(WINAPI* AdoStandInResetCountersFn)();
typedef void(WINAPI* AdoStandInAddServerFn)(LPCWSTR name, LPCWSTR folder, LPCWSTR user, LPCWSTR password);
typedef void(WINAPI* AdoStandInClearServersFn)();
// Runs `statements` (SQLite's dialect, separated by ";") on the database file, creating it when
// it does not exist. On failure, `error` receives SQLite's message (the caller frees it).
typedef HRESULT(WINAPI* AdoStandInRunScriptFn)(LPCWSTR file, LPCWSTR statements, BSTR* error);
}
