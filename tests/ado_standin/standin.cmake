# The ADO stand-in (test tree only): ado_standin.dll, a COM in-process server registered in the
# test prefix under ADO's class identifiers, backed by SQLite built for Windows from Debian's
# source package (scripts/fetch-sqlite.sh keeps it in the build tree), and the client that tests
# link to register it, read its counters and write fixtures.
set(TDL_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite/amalgamation)
add_custom_command(
  OUTPUT ${TDL_SQLITE_DIR}/sqlite3.c ${TDL_SQLITE_DIR}/sqlite3.h
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-sqlite.sh ${CMAKE_BINARY_DIR}/sqlite
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/fetch-sqlite.sh
  COMMENT "SQLite amalgamation from Debian's source package")
add_library(sqlite3_win STATIC ${TDL_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3_win PUBLIC ${TDL_SQLITE_DIR})
target_compile_definitions(sqlite3_win PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_MAX_ATTACHED=125
                                               SQLITE_DEFAULT_FOREIGN_KEYS=0)
target_compile_options(sqlite3_win PRIVATE -O2 -w)

file(GLOB TDL_ADO_STANDIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ado_standin/*.cpp)
list(REMOVE_ITEM TDL_ADO_STANDIN_SOURCES ${CMAKE_SOURCE_DIR}/tests/ado_standin/standin_client.cpp)
add_library(ado_standin SHARED ${TDL_ADO_STANDIN_SOURCES})
set_target_properties(ado_standin PROPERTIES PREFIX "")
target_include_directories(ado_standin PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(ado_standin PRIVATE ${TDL_WARNINGS})
target_link_libraries(ado_standin PRIVATE office_double sqlite3_win ${TDL_SYSTEM_LIBS})
target_link_options(ado_standin PRIVATE ${TDL_STATIC_RUNTIME} -Wl,--kill-at)

add_library(ado_standin_client STATIC ${CMAKE_SOURCE_DIR}/tests/ado_standin/standin_client.cpp)
target_include_directories(ado_standin_client PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(ado_standin_client PRIVATE ${TDL_WARNINGS})
target_link_libraries(ado_standin_client PUBLIC ${TDL_SYSTEM_LIBS})
add_dependencies(ado_standin_client ado_standin)
