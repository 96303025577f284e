# The Wine benchmark of the export path: the conversion exports of the built OCX against an export
# that only copies its text argument. Run by scripts/bench.sh, not by ctest.
add_library(copy_only SHARED ${CMAKE_SOURCE_DIR}/tests/bench/wine/copy_only.cpp)
set_target_properties(copy_only PROPERTIES PREFIX "")
target_include_directories(copy_only PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(copy_only PRIVATE ${TDL_WARNINGS} -O2)
target_link_libraries(copy_only PRIVATE oleaut32)
target_link_options(copy_only PRIVATE ${TDL_STATIC_RUNTIME})
tdl_export_table(copy_only ${CMAKE_SOURCE_DIR}/tests/bench/wine/copy_only.catalogue copy_only.dll)

add_executable(export_path_bench ${CMAKE_SOURCE_DIR}/tests/bench/wine/export_path_bench.cpp)
target_include_directories(export_path_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(export_path_bench PRIVATE ${TDL_WARNINGS} -O2)
target_link_libraries(export_path_bench PRIVATE tandelo_core_win oleaut32 kernel32)
target_link_options(export_path_bench PRIVATE ${TDL_STATIC_RUNTIME} -municode)
target_compile_definitions(export_path_bench PRIVATE TDL_OCX_NAME="$<TARGET_FILE_NAME:Tandelo>")
add_dependencies(export_path_bench Tandelo copy_only)

# The other Wine benchmarks: the COM server (timer rate, a dual property through its vtable and
# through IDispatch) and RunSqlA of a large result from the ADO stand-in into the Office double.
foreach(name com_bench run_sql_bench)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/bench/wine/${name}.cpp)
  target_link_libraries(${name} PRIVATE vba_host_nogtest office_double ado_standin_client tandelo_idl ${TDL_SYSTEM_LIBS})
  target_compile_options(${name} PRIVATE ${TDL_WARNINGS} -O2)
  target_link_options(${name} PRIVATE ${TDL_STATIC_RUNTIME})
  add_dependencies(${name} Tandelo ado_standin)
endforeach()
