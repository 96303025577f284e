# Tests that run on Wine: each program calls the built OCX through the VBA-call host.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The raw call of the host by word size: the standard calling convention's stack image on 32-bit,
# the Microsoft x64 convention with its register checks on x64.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TDL_RAW_CALL ${CMAKE_SOURCE_DIR}/tests/host/raw_call_x64.S)
else()
  set(TDL_RAW_CALL ${CMAKE_SOURCE_DIR}/tests/host/raw_call.S)
endif()
add_library(vba_host_nogtest STATIC
            ${CMAKE_SOURCE_DIR}/tests/host/vba_host.cpp ${TDL_RAW_CALL}
            ${CMAKE_SOURCE_DIR}/tests/host/pe_file.cpp ${CMAKE_SOURCE_DIR}/tests/host/test_objects.cpp
            ${CMAKE_SOURCE_DIR}/tests/host/message_box_observer.cpp
            ${CMAKE_SOURCE_DIR}/frame/com_handles.cpp)
target_include_directories(vba_host_nogtest PUBLIC ${CMAKE_SOURCE_DIR})
# The file name of this build's OCX (Tandelo.ocx, Tandelo64.ocx), for the tests that load or read it.
target_compile_definitions(vba_host_nogtest PUBLIC TDL_OCX_NAME="$<TARGET_FILE_NAME:Tandelo>")
target_compile_options(vba_host_nogtest PRIVATE ${TDL_WARNINGS})
target_link_libraries(vba_host_nogtest PUBLIC ${TDL_SYSTEM_LIBS})

# A small DLL whose catalogue gives one name to two ordinals of one function and one name to two
# different functions: the export-table generator's own test case.
add_library(dupnames SHARED ${CMAKE_SOURCE_DIR}/tests/wine/dupnames/dupnames.cpp)
set_target_properties(dupnames PROPERTIES PREFIX "")
target_include_directories(dupnames PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(dupnames PRIVATE ${TDL_STATIC_RUNTIME})
tdl_export_table(dupnames ${CMAKE_SOURCE_DIR}/tests/wine/dupnames/dupnames.catalogue dupnames.dll)

# The Office double (test tree only): Excel, UserForms and an ADO recordset through IDispatch, and
# the real windows of Excel, the taskbar and UserForms laid out per Office version.
file(GLOB TDL_OFFICE_DOUBLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/double/*.cpp)
add_library(office_double STATIC ${TDL_OFFICE_DOUBLE_SOURCES})
target_include_directories(office_double PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(office_double PRIVATE ${TDL_WARNINGS})
target_link_libraries(office_double PUBLIC tandelo_idl ${TDL_SYSTEM_LIBS})

# The Excel double as an in-process COM server (Tdl.ExcelDouble), for script hosts that run Excel,
# its add-ins and the library inside their own process.
add_library(excel_double SHARED ${CMAKE_SOURCE_DIR}/tests/double/server/excel_double_server.cpp
            ${CMAKE_SOURCE_DIR}/tests/double/server/server_entry.cpp
            ${CMAKE_SOURCE_DIR}/tests/double/server/excel_double.def)
set_target_properties(excel_double PROPERTIES PREFIX "")
target_compile_options(excel_double PRIVATE ${TDL_WARNINGS})
target_link_libraries(excel_double PRIVATE office_double)
target_link_options(excel_double PRIVATE ${TDL_STATIC_RUNTIME})

include(${CMAKE_SOURCE_DIR}/tests/ado_standin/standin.cmake)

# The pending argument list and the by-name calls in a DLL of their own, for the tests of what no
# export of the library reaches (the list's bounds, each append, the put count).
add_library(late_bound_probe SHARED ${CMAKE_SOURCE_DIR}/tests/wine/late_bound/late_bound_probe.cpp
            ${CMAKE_SOURCE_DIR}/frame/late_bound_call.cpp ${CMAKE_SOURCE_DIR}/frame/pending_args.cpp
            ${CMAKE_SOURCE_DIR}/frame/fault_guard.cpp ${CMAKE_SOURCE_DIR}/frame/fault_guard_x86.cpp
            ${CMAKE_SOURCE_DIR}/frame/fault_guard_x64.cpp ${CMAKE_SOURCE_DIR}/frame/com_handles.cpp
            ${CMAKE_SOURCE_DIR}/frame/plain_message_box.cpp)
set_target_properties(late_bound_probe PROPERTIES PREFIX "")
target_include_directories(late_bound_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(late_bound_probe PRIVATE ${TDL_WARNINGS})
target_link_libraries(late_bound_probe PRIVATE tandelo_core_win ${TDL_SYSTEM_LIBS})
target_link_options(late_bound_probe PRIVATE ${TDL_STATIC_RUNTIME})
tdl_export_table(late_bound_probe ${CMAKE_SOURCE_DIR}/tests/wine/late_bound/late_bound_probe.catalogue
                 late_bound_probe.dll)

# Test programs not yet built and run against the x64 OCX, each with the reason (the library's
# x64 form of what it tests is not there yet). Everything else runs against both builds; the list is
# empty now.
set(TDL_NOT_YET_ON_X64)
file(GLOB TDL_WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*_test.cpp)
foreach(src ${TDL_WINE_TESTS})
  get_filename_component(name ${src} NAME_WE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND name IN_LIST TDL_NOT_YET_ON_X64)
    message(STATUS "Not yet on x64: ${name}")
    continue()
  endif()
  add_executable(wine_${name} ${src} ${CMAKE_SOURCE_DIR}/tests/host/gtest_reporting.cpp)
  target_link_libraries(wine_${name} PRIVATE vba_host_nogtest office_double ado_standin_client tandelo_core_win
                                            tandelo_idl gtest gtest_main)
  target_compile_options(wine_${name} PRIVATE ${TDL_WARNINGS})
  target_link_options(wine_${name} PRIVATE ${TDL_STATIC_RUNTIME})
  # The host's own test calls no library code.
  if(NOT name STREQUAL "vba_host_test")
    add_dependencies(wine_${name} Tandelo dupnames late_bound_probe ado_standin excel_double vba_module)
  endif()
  target_include_directories(wine_${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  add_test(NAME wine.${name} COMMAND wine_${name} WORKING_DIRECTORY ${TDL_BIN})
  set_tests_properties(wine.${name} PROPERTIES LABELS wine TIMEOUT 300)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/tests/wine/dupnames/dupnames.catalogue ${TDL_BIN}/dupnames.catalogue COPYONLY)

# Tests that use what the one virtual display shares run alone: the customised dialog tests take
# the keyboard focus and the active window many times a second, the system fonts test changes the
# session's fonts, and the placement targets look for the first Excel and taskbar windows of the
# whole desktop (which another program's window doubles would be).
foreach(name message_box_test input_box_test system_fonts_test progress_window_test com_objects_test
             com_registration_test activex_container_test vbscript_client_test excel_double_server_test
             office_addin_test taskpane_client_test taskpane_exports_test taskpane_collection_test
             taskpane_office_test menus_test taskpane_script_test)
  if(TEST wine.${name})
    set_tests_properties(wine.${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()

# The version resource is read through the platform's version API.
if(TARGET wine_shipped_file_test)
  target_link_libraries(wine_shipped_file_test PRIVATE version)
endif()

# The fault guard's own test builds the guard into the test program.
if(TARGET wine_fault_guard_test)
  target_sources(wine_fault_guard_test PRIVATE ${CMAKE_SOURCE_DIR}/frame/fault_guard.cpp
                 ${CMAKE_SOURCE_DIR}/frame/fault_guard_x86.cpp ${CMAKE_SOURCE_DIR}/frame/fault_guard_x64.cpp)
endif()
